// The whole game's frame, headless (everything but drawing), on the shipped levels.
//
// - BM_GameFrameFullStack: one Engine::Step of 1/60 s on the largest shipped map while the
//   runner runs with a full stack of 21 cubes. Cubes the walls take are put back and a run
//   that ends is started again, both outside the timed part, so every timed frame is a
//   frame of running with the full stack. Counters: allocations per frame, the share of
//   frames that allocated at all, objects and colliders in the world.
// - BM_GameFrameScaled/N: the same with N copies of that map's objects in the world (the
//   runner's own level plus N - 1 copies beside it, their runners and map managers removed):
//   how a frame grows with the objects on a map.
// - BM_LevelRebuild: what a retry costs: the map destroyed, the level loaded again and its
//   first frame (Start hooks), as the gameplay screen's rebuild does it.
// - BM_StraightRunAllLevels: every shipped level played headless by a runner that never
//   steers, at 60 frames a second, until the run ends: game seconds per wall-clock second.
//
// Levels come from content/Resources/Maps (or STACKRUNNER_BENCH_CONTENT, see GameSession.h).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/GameSession.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/MapManager.h"

namespace {

using bench::GameSession;

constexpr int kFullStack = 21;

// The shipped level with the most objects, and how many its map has.
struct LargestLevel {
  int level = 0;
  int objects = 0;
};

LargestLevel FindLargestLevel() {
  static const LargestLevel largest = [] {
    LargestLevel best;
    for (int level : bench::ShippedLevels()) {
      GameSession scratch;
      engine::GameObject* map =
          engine::Resources::Instantiate(stackrunner::GamePlayController::MapPath(level), nullptr);
      if (map == nullptr) continue;
      const int n = bench::CountObjects(map->GetTransform());
      if (n > best.objects) best = {level, n};
    }
    return best;
  }();
  return largest;
}

// Starts `level` with a full stack and the run going; false (after telling the benchmark)
// when the level brings no runner.
bool StartFullRun(benchmark::State& state, GameSession& s, int level) {
  if (s.StartLevel(level) == nullptr) {
    state.SkipWithError("the level has no runner (PlayerMoverment)");
    return false;
  }
  s.FillStack(kFullStack);
  s.Seconds(0.5f);  // the new cubes settle and are centred
  s.Nudge();
  return true;
}

// Steps frames with the full stack; what keeps the stack full and the run going is untimed.
void RunFullStackFrames(benchmark::State& state, GameSession& s, int level) {
  long allocations = 0;
  long frames = 0;
  long allocatingFrames = 0;
  for (auto _ : state) {
    const long before = bench::gAllocations.load(std::memory_order_relaxed);
    s.Step();
    const long made = bench::gAllocations.load(std::memory_order_relaxed) - before;
    allocations += made;
    allocatingFrames += made > 0 ? 1 : 0;
    ++frames;
    stackrunner::PlayerMoverment* r = s.Runner();
    if (r == nullptr || !r->run || r->finish || s.StackSize() < kFullStack) {
      state.PauseTiming();
      if (r == nullptr || !r->run || r->finish) {
        if (!StartFullRun(state, s, level)) return;
      } else {
        s.FillStack(kFullStack);
      }
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  // Frames that allocated at all: pick-ups, destroyed objects, events (not the steady path).
  state.counters["allocating_frames"] =
      frames > 0 ? static_cast<double>(allocatingFrames) / static_cast<double>(frames) : 0.0;
  state.counters["objects"] = static_cast<double>(s.Engine().GetWorld().ObjectCount());
  if (auto* physics = s.Engine().GetSystem<engine::PhysicsWorld>()) {
    state.counters["colliders"] = physics->ColliderCount();
    // Pairs the last step found: they stay with what the runner touches, not the map's size.
    state.counters["contacts"] = physics->ContactCount();
    state.counters["trigger_pairs"] = physics->TouchingTriggerCount();
  }
  state.counters["level"] = level;
}

void BM_GameFrameFullStack(benchmark::State& state) {
  const LargestLevel largest = FindLargestLevel();
  if (largest.level == 0) {
    state.SkipWithError("no shipped level found");
    return;
  }
  GameSession s;
  if (!StartFullRun(state, s, largest.level)) return;
  s.Seconds(0.2f);  // warm: vectors grown, the first contacts made
  RunFullStackFrames(state, s, largest.level);
}
BENCHMARK(BM_GameFrameFullStack);

// Adds `copies` copies of the level's map beside it, without their runners and managers.
void AddMapCopies(GameSession& s, int level, int copies) {
  const std::string path = stackrunner::GamePlayController::MapPath(level);
  for (int k = 1; k <= copies; ++k) {
    const glm::vec3 offset(300.f * static_cast<float>(k), 0.f, 0.f);
    engine::GameObject* copy =
        engine::Resources::Instantiate(path, nullptr, offset, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (copy == nullptr) return;
    for (auto* runner : copy->GetComponentsInChildren<stackrunner::PlayerMoverment>(true)) {
      runner->GetGameObject()->SetActive(false);
      engine::Object::Destroy(runner->GetGameObject());
    }
    if (auto* manager = copy->GetComponent<stackrunner::MapManager>()) {
      manager->SetEnabled(false);
      engine::Object::Destroy(manager);
    }
  }
  s.Step();
}

void BM_GameFrameScaled(benchmark::State& state) {
  const LargestLevel largest = FindLargestLevel();
  if (largest.level == 0) {
    state.SkipWithError("no shipped level found");
    return;
  }
  const int times = static_cast<int>(state.range(0));
  GameSession s;
  if (s.StartLevel(largest.level) == nullptr) {
    state.SkipWithError("the level has no runner (PlayerMoverment)");
    return;
  }
  // The copies stay for the whole benchmark; restarting the run rebuilds only the real map.
  AddMapCopies(s, largest.level, times - 1);
  if (!StartFullRun(state, s, largest.level)) return;
  s.Seconds(0.2f);
  RunFullStackFrames(state, s, largest.level);
  state.counters["map_objects"] = largest.objects;
}
BENCHMARK(BM_GameFrameScaled)->Arg(1)->Arg(10)->Arg(100);

void BM_LevelRebuild(benchmark::State& state) {
  const LargestLevel largest = FindLargestLevel();
  if (largest.level == 0) {
    state.SkipWithError("no shipped level found");
    return;
  }
  GameSession s;
  if (s.StartLevel(largest.level) == nullptr) {
    state.SkipWithError("the level has no runner (PlayerMoverment)");
    return;
  }
  for (auto _ : state) {
    stackrunner::GamePlayController* c = s.Controller();
    c->DestroyMap();
    c->ResetData();
    s.Step();  // the map goes (destruction phase)
    c->LoadCurrentLevel();
    s.Step();  // the first frame of the new map: Start hooks, first physics step
  }
  state.counters["map_objects"] = largest.objects;
}
BENCHMARK(BM_LevelRebuild)->Unit(benchmark::kMicrosecond);

void BM_StraightRunAllLevels(benchmark::State& state) {
  const std::vector<int> levels = bench::ShippedLevels();
  if (levels.empty()) {
    state.SkipWithError("no shipped level found");
    return;
  }
  GameSession s;
  double gameSeconds = 0.0;
  int won = 0;
  for (auto _ : state) {
    for (int level : levels) {
      state.PauseTiming();
      stackrunner::PlayerMoverment* r = s.StartLevel(level);
      if (r != nullptr) s.Nudge();
      state.ResumeTiming();
      if (r == nullptr) continue;
      // At most 3 minutes of play per level.
      for (int frame = 0; frame < 3 * 60 * 60; ++frame) {
        s.Step();
        gameSeconds += GameSession::kFrame;
        r = s.Runner();
        if (r == nullptr || !r->run) break;
      }
      if (r != nullptr && r->finish) ++won;
    }
  }
  state.counters["game_seconds_per_second"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["levels"] = static_cast<double>(levels.size());
  state.counters["finished_per_pass"] =
      static_cast<double>(won) / static_cast<double>(std::max<long>(1, state.iterations()));
}
BENCHMARK(BM_StraightRunAllLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
