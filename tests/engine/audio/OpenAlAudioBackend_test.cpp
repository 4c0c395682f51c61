// The OpenAL output: it pulls the mixer's frames at the device's pace, and without a device
// the game runs muted with one line in the log.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/platform/Log.h"

namespace {

std::shared_ptr<engine::AudioClip> Tone(float seconds) {
  const int rate = 44100;
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.3f * std::sin(6.2831853f * 440.f * static_cast<float>(i) / rate);
  return std::make_shared<engine::AudioClip>("Tone", 1, rate, std::move(samples));
}

TEST(OpenAlAudioBackend, NullDeviceTakesTheMixersFramesBufferByBuffer) {
  // OpenAL Soft's null driver accepts playback on machines without a sound card.
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("ALSOFT_LOGLEVEL", "0", 1);
  engine::OpenAlAudioBackend backend;
  if (!backend.Start(44100)) GTEST_SKIP() << "OpenAL has no null device here";
  engine::AudioMixer mixer;
  const uint32_t voice = mixer.Play(Tone(2.f), 1.f);
  backend.Update(mixer, 1.f / 60.f);
  // The first update fills the whole ring, and the voice moved by exactly what was mixed.
  const long long ring = static_cast<long long>(engine::OpenAlAudioBackend::kBufferCount) *
                         engine::OpenAlAudioBackend::kBufferFrames;
  EXPECT_EQ(backend.FramesQueued(), ring);
  ASSERT_NE(mixer.Find(voice), nullptr);
  EXPECT_NEAR(mixer.Find(voice)->position, static_cast<double>(ring), 1.0);
  // Without the device playing anything more, further updates queue nothing more.
  backend.Update(mixer, 0.f);
  EXPECT_LE(backend.FramesQueued(), ring + engine::OpenAlAudioBackend::kBufferFrames * 2);
  backend.Stop();
  EXPECT_FALSE(backend.DeviceName().empty());
}

TEST(OpenAlAudioBackend, WithoutADeviceTheGameRunsMutedAndSaysSoOnce) {
  engine::LogCapture log;
  engine::Engine engine;
  engine::AudioSystem* audio = engine.GetSystem<engine::AudioSystem>();
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->SetBackend(
      std::make_unique<engine::OpenAlAudioBackend>("Stack Runner test: no such device")));
  EXPECT_EQ(audio->Backend(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "muted"), 1);
  // The sound model still runs in real time.
  const uint32_t voice = audio->Mixer().Play(Tone(2.f), 1.f);
  for (int i = 0; i < 30; ++i) engine.Step(1.f / 60.f);
  ASSERT_NE(audio->Mixer().Find(voice), nullptr);
  EXPECT_NEAR(audio->Mixer().Find(voice)->Time(), 0.5, 0.05);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "muted"), 1);
}

}  // namespace
