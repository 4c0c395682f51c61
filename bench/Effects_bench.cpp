// Per-frame cost of the effects the renderer draws and of mixing sound: particle simulation,
// trail recording, and a mixer chunk with several overlapping voices.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSynth.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TrailRenderer.h"

namespace {

void BM_ParticleSystemFrame(benchmark::State& state) {
  engine::Engine e;
  auto* ps = engine::GameObject::Create("confetti")->AddComponent<engine::ParticleSystem>();
  ps->maxParticles = static_cast<int>(state.range(0));
  // 1000 seconds is 60,000 steps of 1/60 s, so the load does not thin out after a few passes.
  ps->startLifetime = 1000.f;
  ps->gravityModifier = 1.f;
  // The limit is set first because the number to emit is read from it.
  ps->Emit(ps->maxParticles);
  for (auto _ : state) ps->Simulate(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleSystemFrame)->Arg(200)->Arg(2000);

void BM_TrailRecordFrame(benchmark::State& state) {
  engine::Engine e;
  auto* go = engine::GameObject::Create("runner");
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  double now = 0.0;
  for (auto _ : state) {
    // Time and position advance together, 0.2 units per 1/60 s or 12 units a second, so each
    // Record call meets a new time and a new place.
    now += 1.0 / 60.0;
    go->GetTransform()->Translate({0.f, 0.f, 0.2f});
    trail->Record(now);
  }
}
BENCHMARK(BM_TrailRecordFrame);

void BM_MixChunk(benchmark::State& state) {
  engine::AudioMixer mixer;
  auto tone = engine::AudioSynth(10.f)
                  .Add(engine::SynthTone{.startHz = 440.f, .seconds = 10.f})
                  .Build("tone");
  // Each voice gets a slightly different third argument, 1.00 to 1.07 with eight voices, so they
  // do not all play identically.
  for (int i = 0; i < state.range(0); ++i) mixer.Play(tone, 0.2f, 1.f + 0.01f * i, true);
  // Two floats for each of the 1024 frames requested, allocated once outside the timed loop.
  std::vector<float> out(1024 * 2);
  for (auto _ : state) mixer.Mix(out.data(), 1024, 44100);
  // Items are output frames whatever the number of voices, so the drop in rate from Arg(1) to
  // Arg(8) shows what extra voices cost.
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixChunk)->Arg(1)->Arg(8);

}  // namespace
