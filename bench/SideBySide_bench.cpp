// Our physics and Bullet side by side, on the same scene, in one run.
//
// The scene is a stretch of the game: a runner moves forward at 7.5 units/s carrying a stack
// of 21 unit cubes (dynamic, rotation frozen); 500 static boxes make the track: road tiles,
// rails and scenery beside the road, and 10 walls across the road, one or two cubes high,
// that hold the bottom cubes back. The stack rides as the game carries it: the cubes follow
// the runner's motion (in our engine as children of the runner's transform; in Bullet by
// moving each carried cube's world transform by the runner's step before stepping the
// world), and the physics supports them on the road, stacks them, and lets the walls hold
// cubes back. A cube more than 0.7 behind the runner or 1 to the side is let go (no longer
// carried), as the game's stack check does 0.1 s after a wall. Far beside the runner's lane,
// 12 loose cubes (dynamic, free to turn) fall from 1.5 to 2.6 units up, turned and spinning,
// and tumble to rest on pads of their own, as cubes knocked out by a wall do (away from the
// stack, so that the stack's figures stay those of the stack alone).
//
// One iteration is one episode: 1,500 steps of 0.02 s (30 s of play, 225 units of road).
// Building the scene is not timed. Reported per benchmark:
// - time per step (the benchmark's time divided by the steps: `items_per_second` is steps/s);
// - drift: how far a cube still carried strays sideways (x and z) from the runner's column,
//   the largest over the episode (`drift_max`) and the mean of each step's largest
//   (`drift_mean`), world units;
// - sink: how far the top carried cube is below where an exact stack of the carried cubes
//   would put it, at the end (`sink`), world units; `cubes_left` carried at the end;
// - the loose cubes' resting height at the end, the mean of their centres above the road
//   (`tumbled_height`; a unit cube lying on a face rests at 0.5), and how far the most tilted
//   of them is from lying flat on a face (`tumbled_tilt`, degrees).
// Both engines use the same gravity (9.81), friction (0.4 combined), no restitution, no
// sleeping for carried cubes. Bullet runs twice: with its defaults (10 solver iterations,
// every static box's bounds recomputed every step) and tuned as its users tune such a scene
// (`setForceUpdateAllAabbs(false)`, so static bounds are not recomputed, and 8 solver
// iterations like ours); its collision margins stay the default.
//
// Bullet (Debian's libbullet-dev) is linked to this benchmark binary only; the game never
// uses it.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kCubes = 21;
constexpr int kStaticBoxes = 500;
constexpr int kWalls = 10;
constexpr float kDt = 0.02f;
constexpr float kRunnerStep = 0.15f;  // per step: 7.5 units/s
constexpr int kSteps = 1500;
constexpr float kHeldBackLimit = 0.7f;
constexpr float kPushedAsideLimit = 1.f;
constexpr float kFriction = 0.4f;
constexpr float kGravity = 9.81f;
constexpr int kLooseCubes = 12;
constexpr float kPadX = 12.f;

// A loose cube: where it starts, how it is turned (Euler degrees) and how it spins (radians/s).
struct LooseCube {
  glm::vec3 center;
  glm::vec3 degrees;
  glm::vec3 spin;
};

// Away from the runner's lane, each over a pad of its own (TrackBoxes) at |x| kPadX, two
// halfway between each two walls: they tumble to rest without meeting the stack.
std::vector<LooseCube> LooseCubes() {
  std::vector<LooseCube> cubes;
  for (int i = 0; i < kLooseCubes; ++i) {
    const float f = static_cast<float>(i);
    cubes.push_back(
        {{i % 2 == 0 ? -kPadX : kPadX, 1.5f + 0.1f * f, 21.f + 22.f * static_cast<float>(i / 2)},
         {20.f + 7.f * f, 35.f + 11.f * f, 10.f + 13.f * f},
         {1.f + 0.2f * f, -2.f, 0.5f * f}});
  }
  return cubes;
}

float MeanHeight(const std::vector<float>& ys) {
  if (ys.empty()) return 0.f;
  double sum = 0.0;
  for (float y : ys) sum += y;
  return static_cast<float>(sum / static_cast<double>(ys.size()));
}

struct StaticBox {
  glm::vec3 center;
  glm::vec3 size;
};

// The track: per 2 units of road a road tile (5 wide, top at y = 0), a rail box on each side
// of the road and a scenery box further out; walls across the road every 22 units from
// z = 10, 0.9 high (holds one cube) or, every third, 1.9 high (holds two); a pad 4 by 4
// under each loose cube, far to the side.
std::vector<StaticBox> TrackBoxes() {
  std::vector<StaticBox> boxes;
  for (int w = 0; w < kWalls; ++w) {
    const float height = w % 3 == 2 ? 1.9f : 0.9f;
    boxes.push_back(
        {{0.f, height * 0.5f, 10.f + 22.f * static_cast<float>(w)}, {5.f, height, 0.5f}});
  }
  for (const LooseCube& l : LooseCubes())  // a pad under each loose cube, top at y = 0
    boxes.push_back({{l.center.x, -0.5f, l.center.z}, {4.f, 1.f, 4.f}});
  for (int i = 0; boxes.size() < static_cast<size_t>(kStaticBoxes); ++i) {
    const float z = static_cast<float>(i / 4) * 2.f;
    switch (i % 4) {
      case 0:
        boxes.push_back({{0.f, -0.5f, z}, {5.f, 1.f, 2.f}});
        break;
      case 1:
        boxes.push_back({{-3.f, 0.5f, z}, {1.f, 1.f, 1.f}});
        break;
      case 2:
        boxes.push_back({{3.f, 0.5f, z}, {1.f, 1.f, 1.f}});
        break;
      case 3:
        boxes.push_back({{(i / 4) % 2 == 0 ? -7.f : 7.f, 1.f, z}, {2.f, 2.f, 2.f}});
        break;
    }
  }
  return boxes;
}

// What one episode left, for the counters.
struct Drift {
  float maxDrift = 0.f;
  double sumStepDrift = 0.0;
  int steps = 0;
  float sink = 0.f;
  int cubesLeft = 0;
  float tumbledHeight = 0.f;
  float tumbledTilt = 0.f;

  void AddStep(float stepMax) {
    maxDrift = std::max(maxDrift, stepMax);
    sumStepDrift += stepMax;
    ++steps;
  }
};

void Report(benchmark::State& state, const Drift& d) {
  state.SetItemsProcessed(state.iterations() * kSteps);
  state.counters["drift_max"] = d.maxDrift;
  state.counters["drift_mean"] = d.steps > 0 ? d.sumStepDrift / d.steps : 0.0;
  state.counters["sink"] = d.sink;
  state.counters["cubes_left"] = d.cubesLeft;
  state.counters["tumbled_height"] = d.tumbledHeight;
  state.counters["tumbled_tilt"] = d.tumbledTilt;
}

// Sink of a stack whose carried cubes' heights are `ys` (any order): the top one should be at
// 0.5 + (n - 1).
float Sink(std::vector<float> ys) {
  if (ys.empty()) return 0.f;
  const float top = *std::max_element(ys.begin(), ys.end());
  return 0.5f + static_cast<float>(ys.size() - 1) - top;
}

// How far a cube turned by `q` is from lying flat on a face: the angle between the vertical and
// the most upright of its own axes, degrees.
float Tilt(const glm::quat& q) {
  const glm::mat3 r = glm::mat3_cast(q);
  const float upright = std::max({std::abs(r[0].y), std::abs(r[1].y), std::abs(r[2].y)});
  return glm::degrees(std::acos(std::min(upright, 1.f)));
}

// ---------------------------------------------------------------------------------------------
// Ours

void BM_SideBySideOurs(benchmark::State& state) {
  Drift drift;
  const std::vector<StaticBox> track = TrackBoxes();
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>();
    auto* world = e->GetSystem<engine::PhysicsWorld>();
    world->SetGravity({0.f, -kGravity, 0.f});
    world->SetFriction(kFriction);
    for (const StaticBox& b : track) {
      engine::GameObject* go = engine::GameObject::Create("static");
      go->GetTransform()->SetPosition(b.center);
      go->AddComponent<engine::BoxCollider>()->size = b.size;
    }
    engine::GameObject* runner = engine::GameObject::Create("runner");
    engine::Transform* rt = runner->GetTransform();
    rt->SetPosition({0.f, 0.5f, 0.f});
    runner->AddComponent<engine::Rigidbody>()->isKinematic = true;
    std::vector<engine::Transform*> carried;
    for (int i = 0; i < kCubes; ++i) {
      engine::GameObject* cube = engine::GameObject::Create("cube", rt);
      cube->GetTransform()->SetLocalPosition({0.f, static_cast<float>(i), 0.f});
      cube->AddComponent<engine::BoxCollider>()->size = glm::vec3(1.f);
      cube->AddComponent<engine::Rigidbody>()->constraints =
          engine::RigidbodyConstraints::FreezeRotation;
      carried.push_back(cube->GetTransform());
    }
    std::vector<engine::Transform*> loose;
    for (const LooseCube& l : LooseCubes()) {
      engine::GameObject* cube = engine::GameObject::Create("loose");
      cube->GetTransform()->SetPosition(l.center);
      cube->GetTransform()->SetEulerAngles(l.degrees);
      cube->AddComponent<engine::BoxCollider>()->size = glm::vec3(1.f);
      cube->AddComponent<engine::Rigidbody>()->angularVelocity = l.spin;
      loose.push_back(cube->GetTransform());
    }
    drift = Drift{};
    std::vector<float> ys;
    state.ResumeTiming();

    for (int step = 0; step < kSteps; ++step) {
      rt->SetPosition(rt->Position() + glm::vec3(0.f, 0.f, kRunnerStep));
      world->FixedStep(kDt);
      // The stack check: let go of cubes held back or pushed aside; measure the rest.
      float stepMax = 0.f;
      for (size_t i = 0; i < carried.size();) {
        engine::Transform* c = carried[i];
        const glm::vec3 local = c->LocalPosition();
        if (local.z < -kHeldBackLimit || std::abs(local.x) > kPushedAsideLimit) {
          c->SetParent(nullptr, true);
          carried.erase(carried.begin() + static_cast<long>(i));
          continue;
        }
        stepMax = std::max(stepMax, std::hypot(local.x, local.z));
        ++i;
      }
      drift.AddStep(stepMax);
    }

    state.PauseTiming();
    ys.clear();
    for (engine::Transform* c : carried) ys.push_back(c->Position().y);
    drift.sink = Sink(ys);
    drift.cubesLeft = static_cast<int>(carried.size());
    ys.clear();
    for (engine::Transform* c : loose) {
      ys.push_back(c->Position().y);
      drift.tumbledTilt = std::max(drift.tumbledTilt, Tilt(c->Rotation()));
    }
    drift.tumbledHeight = MeanHeight(ys);
    e.reset();
    state.ResumeTiming();
  }
  Report(state, drift);
}
BENCHMARK(BM_SideBySideOurs)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Bullet

// A Bullet world with its parts, torn down in the right order.
struct BulletScene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::map<std::tuple<float, float, float>, std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  ~BulletScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  btBoxShape* Shape(const glm::vec3& size) {
    auto& slot = shapes[{size.x, size.y, size.z}];
    if (!slot) slot = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
    return slot.get();
  }

  btRigidBody* Add(const glm::vec3& center, const glm::vec3& size, float mass,
                   const btQuaternion& rotation = btQuaternion::getIdentity()) {
    btBoxShape* shape = Shape(size);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(btVector3(center.x, center.y, center.z));
    info.m_startWorldTransform.setRotation(rotation);
    // Bullet multiplies the two frictions of a contact: each sqrt(0.4) gives ours 0.4.
    info.m_friction = std::sqrt(kFriction);
    info.m_restitution = 0.f;
    auto body = std::make_unique<btRigidBody>(info);
    btRigidBody* raw = body.get();
    world.addRigidBody(raw);
    bodies.push_back(std::move(body));
    return raw;
  }
};

// Argument 0: Bullet's defaults; 1: tuned (static bounds kept, 8 solver iterations).
void BM_SideBySideBullet(benchmark::State& state) {
  const bool tuned = state.range(0) != 0;
  Drift drift;
  const std::vector<StaticBox> track = TrackBoxes();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<BulletScene>();
    scene->world.setGravity(btVector3(0, -kGravity, 0));
    if (tuned) {
      scene->world.setForceUpdateAllAabbs(false);
      scene->world.getSolverInfo().m_numIterations = 8;
    }
    for (const StaticBox& b : track) scene->Add(b.center, b.size, 0.f);
    glm::vec3 runner{0.f, 0.5f, 0.f};
    std::vector<btRigidBody*> carried;
    for (int i = 0; i < kCubes; ++i) {
      btRigidBody* cube =
          scene->Add(runner + glm::vec3(0.f, static_cast<float>(i), 0.f), glm::vec3(1.f), 1.f);
      cube->setAngularFactor(0.f);  // rotation frozen
      cube->setActivationState(DISABLE_DEACTIVATION);
      carried.push_back(cube);
    }
    std::vector<btRigidBody*> loose;
    for (const LooseCube& l : LooseCubes()) {
      const glm::quat q = engine::EulerToQuat(l.degrees);  // the same turn as ours
      btRigidBody* cube =
          scene->Add(l.center, glm::vec3(1.f), 1.f, btQuaternion(q.x, q.y, q.z, q.w));
      cube->setAngularVelocity(btVector3(l.spin.x, l.spin.y, l.spin.z));
      loose.push_back(cube);
    }
    drift = Drift{};
    std::vector<float> ys;
    state.ResumeTiming();

    const btVector3 move(0.f, 0.f, kRunnerStep);
    for (int step = 0; step < kSteps; ++step) {
      runner.z += kRunnerStep;
      // Carried as the runner's children are: the runner's motion moves them.
      for (btRigidBody* c : carried) {
        btTransform t = c->getWorldTransform();
        t.setOrigin(t.getOrigin() + move);
        c->setWorldTransform(t);
      }
      scene->world.stepSimulation(kDt, 0);  // exactly one step of kDt
      float stepMax = 0.f;
      for (size_t i = 0; i < carried.size();) {
        const btVector3& p = carried[i]->getWorldTransform().getOrigin();
        const float dx = p.x() - runner.x;
        const float dz = p.z() - runner.z;
        if (dz < -kHeldBackLimit || std::abs(dx) > kPushedAsideLimit) {
          carried.erase(carried.begin() + static_cast<long>(i));
          continue;
        }
        stepMax = std::max(stepMax, std::hypot(dx, dz));
        ++i;
      }
      drift.AddStep(stepMax);
    }

    state.PauseTiming();
    ys.clear();
    for (btRigidBody* c : carried) ys.push_back(c->getWorldTransform().getOrigin().y());
    drift.sink = Sink(ys);
    drift.cubesLeft = static_cast<int>(carried.size());
    ys.clear();
    for (btRigidBody* c : loose) {
      const btTransform& t = c->getWorldTransform();
      ys.push_back(t.getOrigin().y());
      const btQuaternion q = t.getRotation();
      drift.tumbledTilt = std::max(drift.tumbledTilt, Tilt(glm::quat(q.w(), q.x(), q.y(), q.z())));
    }
    drift.tumbledHeight = MeanHeight(ys);
    scene.reset();
    state.ResumeTiming();
  }
  Report(state, drift);
}
BENCHMARK(BM_SideBySideBullet)->ArgName("tuned")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
