// One frame of a world of N objects, each with an update hook.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

class Spinner : public engine::Component {
 public:
  void Update() override {
    engine::Transform* t = GetTransform();
    t->SetLocalPosition(t->LocalPosition() + glm::vec3(0.f, 0.f, engine::Time::DeltaTime()));
  }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  engine::Engine e;
  for (int i = 0; i < state.range(0); ++i)
    engine::GameObject::Create("obj")->AddComponent<Spinner>();
  e.Step(1.f / 60.f);
  for (auto _ : state) e.Step(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(10000);

}  // namespace
