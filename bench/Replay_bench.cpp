// What recording a session adds to a frame: the game's frame on the largest shipped level with
// a full stack, the runner steered every frame (the most the tape can get: a new axis value
// each frame), stepped without (Arg 0) and with (Arg 1) a SessionRecorder around each step
// (the tape before, a state hash every 60 frames after); Arg 2 records the tape only. Compare the
// two rows' time per frame; `tape_bytes_per_minute` is what the tape grew by.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "bench/GameSession.h"
#include "engine/input/InputSystem.h"
#include "game/replay/GameStateHash.h"
#include "game/replay/SessionRecorder.h"

namespace {

constexpr int kLevel = 12;
constexpr int kStack = 21;

bool Start(bench::GameSession& s) {
  if (s.StartLevel(kLevel) == nullptr) return false;
  s.FillStack(kStack);
  s.Seconds(0.5f);
  s.Nudge();
  return true;
}

void BM_FrameWithRecording(benchmark::State& state) {
  bench::GameSession s;
  if (!Start(s)) {
    state.SkipWithError("level 12 has no runner");
    return;
  }
  std::optional<stackrunner::SessionRecorder> recorder;
  if (state.range(0) != 0) recorder.emplace(nlohmann::json::object(), bench::ContentRoot());
  const engine::InputSystem& input = *engine::InputSystem::Current();
  long frames = 0;
  for (auto _ : state) {
    engine::Input::SetAxisOverride("Horizontal",
                                   0.3f * std::sin(static_cast<float>(frames) * 0.05f));
    if (recorder) recorder->BeforeStep(input, bench::GameSession::kFrame);
    s.Step();
    if (recorder && state.range(0) == 1) recorder->AfterStep(s.Engine());
    ++frames;
    stackrunner::PlayerMoverment* r = s.Runner();
    if (r == nullptr || !r->run || r->finish || s.StackSize() < kStack) {
      state.PauseTiming();
      if (!Start(s)) return;
      state.ResumeTiming();
    }
  }
  if (recorder && frames > 0)
    state.counters["tape_bytes_per_minute"] =
        static_cast<double>(recorder->Recorded().tape.size()) * 3600.0 / frames;
}
BENCHMARK(BM_FrameWithRecording)->Arg(0)->Arg(1)->Arg(2);

// One state hash of that frame's world (a recording takes one every 60 frames).
void BM_StateHash(benchmark::State& state) {
  bench::GameSession s;
  if (!Start(s)) {
    state.SkipWithError("level 12 has no runner");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(stackrunner::HashGameState(s.Engine()));
}
BENCHMARK(BM_StateHash);

}  // namespace
