// One physics step of a level: the runner's 21-cube stack with its trigger volume moving
// along a track of N static boxes (ground tiles, wall boxes to the side, coin and zone
// triggers in the runner's path).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::GameObject;

engine::BoxCollider* AddBox(const glm::vec3& position, const glm::vec3& size, bool trigger,
                            engine::Transform* parent = nullptr) {
  GameObject* go = GameObject::Create("box", parent);
  go->GetTransform()->SetLocalPosition(position);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

// N static colliders in groups of five per 2 units of track: two ground tiles, a wall box
// beside the road, a coin and a zone trigger on it. Returns the track length.
float BuildTrack(int count) {
  for (int i = 0; i < count; ++i) {
    const float z = static_cast<float>(i / 5) * 2.f;
    switch (i % 5) {
      case 0:
        AddBox({-1.25f, -0.5f, z}, {2.5f, 1.f, 2.f}, false);
        break;
      case 1:
        AddBox({1.25f, -0.5f, z}, {2.5f, 1.f, 2.f}, false);
        break;
      case 2:
        AddBox({4.f, 0.5f, z}, {1.f, 1.f, 1.f}, false);
        break;
      case 3:
        AddBox({0.f, 1.5f, z}, {0.5f, 0.5f, 0.5f}, true);
        break;
      case 4:
        AddBox({0.f, 1.f, z + 1.f}, {5.f, 2.f, 0.2f}, true);
        break;
    }
  }
  return static_cast<float>(count / 5) * 2.f;
}

GameObject* BuildRunner(int cubes) {
  GameObject* runner = GameObject::Create("runner");
  runner->GetTransform()->SetPosition({0.f, 0.5f, 0.f});
  runner->AddComponent<engine::Rigidbody>()->isKinematic = true;
  for (int i = 0; i < cubes; ++i) {
    engine::BoxCollider* cube =
        AddBox({0.f, static_cast<float>(i), 0.f}, glm::vec3(1.f), false, runner->GetTransform());
    cube->GetGameObject()->AddComponent<engine::Rigidbody>()->constraints =
        engine::RigidbodyConstraints::FreezeRotation;
  }
  AddBox({0.f, static_cast<float>(cubes) * 0.5f, 0.f}, {1.2f, static_cast<float>(cubes), 1.2f},
         true, runner->GetTransform());
  return runner;
}

void BM_PhysicsStepStackAndStaticBoxes(benchmark::State& state) {
  engine::Engine e;
  const int statics = static_cast<int>(state.range(0));
  const float length = BuildTrack(statics);
  GameObject* runner = BuildRunner(21);
  auto* world = e.GetSystem<engine::PhysicsWorld>();
  engine::Transform* t = runner->GetTransform();
  // Warm up: settle the stack, grow the vectors.
  for (int i = 0; i < 50; ++i) world->FixedStep(engine::kFixedDeltaTime);
  for (auto _ : state) {
    glm::vec3 p = t->Position() + glm::vec3(0.f, 0.f, 0.15f);  // 7.5 units/s
    if (p.z > length - 10.f) p.z = 0.f;
    t->SetPosition(p);
    world->FixedStep(engine::kFixedDeltaTime);
  }
  state.counters["colliders"] = world->ColliderCount();
  state.counters["contacts"] = world->ContactCount();
  state.counters["triggers"] = world->TouchingTriggerCount();
  state.SetItemsProcessed(state.iterations() * world->ColliderCount());
}
BENCHMARK(BM_PhysicsStepStackAndStaticBoxes)->Arg(500)->Arg(2000)->Arg(5000)->Arg(20000);

}  // namespace
