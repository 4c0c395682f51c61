// Instantiating (and destroying) a 500-object template, and checking one.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/content/Content.h"

namespace {

// Covers four kinds of field a template can fill: a number, a vector, a single reference and a
// list of references.
class BenchMover : public engine::Component {
 public:
  float speed = 1.f;
  glm::vec3 direction{0.f, 0.f, 1.f};
  engine::Ref<engine::Transform> follow;
  std::vector<engine::Ref<engine::GameObject>> links;

  static void Describe(engine::TypeDescriptor<BenchMover>& d) {
    d.Field("speed", &BenchMover::speed).Range(0.f, 100.f);
    d.Field("direction", &BenchMover::direction);
    d.Field("follow", &BenchMover::follow);
    d.Field("links", &BenchMover::links);
  }
};

// A root with `count - 1` children; each child follows the one before it.
nlohmann::json MakeTemplate(int count) {
  nlohmann::json children = nlohmann::json::array();
  // Counting starts at 1 because the root is one of the objects: a count of 500 gives Cube 1 to
  // Cube 499.
  for (int i = 1; i < count; ++i) {
    // The speed cycles through 0 to 6, inside the range that Describe declares.
    nlohmann::json mover{{"type", "BenchMover"}, {"speed", i % 7}, {"direction", {0, 0, 1}}};
    // Cube 1 has no earlier sibling to name, so its follow key is left out.
    if (i > 1) mover["follow"] = "Cube " + std::to_string(i - 1);
    mover["links"] = {".", "Cube 1"};
    // The values vary by index: Cube 5 gets position (2, 0, 5) and rotation (0, 90, 0).
    children.push_back(
        {{"name", "Cube " + std::to_string(i)},
         {"tag", "Untagged"},
         {"transform", {{"position", {i % 3, 0, i}}, {"rotation", {0, i % 4 * 90, 0}}}},
         {"components", {mover}}});
  }
  return {{"name", "Map"}, {"children", children}};
}

std::shared_ptr<const engine::Template> Parse(const nlohmann::json& doc) {
  // The document refers to the component by this name, so registration comes before parsing. Doing
  // it here lets either benchmark run alone.
  engine::ComponentRegistry::Global().Register<BenchMover>("BenchMover");
  return engine::Resources::Loader().Parse(doc, "Resources/Bench.json", false);
}

void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
  engine::Engine e;
  // Parsed once before the loop, so only instantiating and destroying are timed.
  const auto tpl = Parse(MakeTemplate(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    engine::GameObject* root = engine::Resources::Instantiate(*tpl);
    engine::Object::Destroy(root);
    // Flushing in each pass keeps the removal inside the measured time and stops destroyed objects
    // from piling up between passes.
    e.GetWorld().FlushDestroyed(0.0);
  }
  // Counts objects, not templates: each pass adds 500 items for Arg(500).
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InstantiateAndDestroyTemplate)->Arg(500);

void BM_ParseAndCheckTemplate(benchmark::State& state) {
  engine::Engine e;
  const nlohmann::json doc = MakeTemplate(static_cast<int>(state.range(0)));
  // The JSON is built beforehand and stays out of the timing. DoNotOptimize keeps the compiler
  // from dropping the unused result.
  for (auto _ : state) benchmark::DoNotOptimize(Parse(doc));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseAndCheckTemplate)->Arg(500);

}  // namespace
