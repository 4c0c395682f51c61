/*
 * Checks the mixer's arithmetic on small clips whose right output can be worked out by hand.
 * Voices are started with Play, moved on by Mix or Advance, and looked up again by id to read
 * their position, which counts clip frames rather than output frames.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A mono clip at 100 frames per second whose frame i holds `value(i)`.
template <class F>
std::shared_ptr<AudioClip> Clip(int frames, F value, int rate = 100) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = value(i);
  return std::make_shared<AudioClip>("clip", 1, rate, std::move(s));
}

std::vector<float> Mixed(AudioMixer& mixer, int frames, int rate = 100) {
  // Two floats per frame, left at 2 * f and right at 2 * f + 1. The fill of 99 would show in any
  // frame that Mix left unwritten or merely added to.
  std::vector<float> out(static_cast<size_t>(frames) * 2, 99.f);  // Mix overwrites
  mixer.Mix(out.data(), frames, rate);
  return out;
}

TEST(AudioMixer, VoicesAddAtTheirVolumeOnTheirSides) {
  AudioMixer mixer;
  mixer.Play(Clip(100, [](int) { return 0.5f; }), 0.4f);
  std::vector<float> lr;
  for (int i = 0; i < 100; ++i) lr.insert(lr.end(), {0.5f, -0.25f});
  mixer.Play(std::make_shared<AudioClip>("lr", 2, 100, lr), 1.f);

  const auto out = Mixed(mixer, 10);
  for (int f = 0; f < 10; ++f) {
    EXPECT_FLOAT_EQ(out[2 * f], 0.2f + 0.5f);
    EXPECT_FLOAT_EQ(out[2 * f + 1], 0.2f - 0.25f);
  }
  ASSERT_EQ(mixer.Voices().size(), 2u);
  EXPECT_DOUBLE_EQ(mixer.Voices()[0].position, 10.0);

  // With this third voice the left side would add up to 0.2 + 0.5 + 1 = 1.7.
  mixer.Play(Clip(100, [](int) { return 1.f; }), 1.f);
  EXPECT_FLOAT_EQ(Mixed(mixer, 1)[0], 1.f) << "the sum is limited to 1";
}

TEST(AudioMixer, ResamplesToTheOutputRateTimesPitch) {
  AudioMixer mixer;
  // At 200 output frames per second each one moves half a clip frame, so four end at position 2.
  // Output frame 1 falls between the samples 0 and 0.01 and reads 0.005.
  const uint32_t id = mixer.Play(Clip(100, [](int i) { return i / 100.f; }), 1.f, 1.f);
  const auto doubleRate = Mixed(mixer, 4, 200);
  for (int f = 0; f < 4; ++f) EXPECT_NEAR(doubleRate[2 * f], f * 0.005f, 1e-6f) << f;
  EXPECT_DOUBLE_EQ(mixer.Find(id)->position, 2.0);

  // Back at the clip's own rate, pitch 2 moves two clip frames per output frame: 2 + 3 * 2 = 8.
  mixer.Find(id)->pitch = 2.f;
  Mixed(mixer, 3);
  EXPECT_DOUBLE_EQ(mixer.Find(id)->position, 8.0);
}

TEST(AudioMixer, LoopingVoicesWrapAndOthersEnd) {
  AudioMixer mixer;
  const auto ramp = Clip(10, [](int i) { return i / 10.f; });
  const uint32_t looping = mixer.Play(ramp, 1.f, 1.f, true);
  // Volume 0 keeps this voice out of the sum checked below, yet it still runs to its end and is
  // removed.
  const uint32_t once = mixer.Play(ramp, 0.f);
  const auto out = Mixed(mixer, 25);
  for (int f = 0; f < 25; ++f) EXPECT_NEAR(out[2 * f], (f % 10) / 10.f, 1e-6f) << f;
  EXPECT_EQ(mixer.Find(once), nullptr) << "ended at the clip's end and removed";
  EXPECT_DOUBLE_EQ(mixer.Find(looping)->position, 5.0);

  // From position 5, 27 more frames reach 32, which wraps in a 10 frame clip to 2, or 0.02
  // seconds.
  mixer.Advance(0.27);  // 27 frames
  EXPECT_NEAR(mixer.Find(looping)->position, 2.0, 1e-9);
  EXPECT_NEAR(mixer.Find(looping)->Time(), 0.02, 1e-9);
}

TEST(AudioMixer, PausedVoicesAreSilentAndHoldTheirPlace) {
  AudioMixer mixer;
  const uint32_t id = mixer.Play(Clip(100, [](int) { return 0.5f; }), 1.f);
  mixer.Advance(0.1);
  mixer.Find(id)->paused = true;
  EXPECT_FLOAT_EQ(Mixed(mixer, 10)[0], 0.f);
  // Neither the mix nor this half second moves the paused voice from frame 10; the 0.2 seconds
  // after resuming add 20.
  mixer.Advance(0.5);
  EXPECT_NEAR(mixer.Find(id)->position, 10.0, 1e-9);
  mixer.Find(id)->paused = false;
  mixer.Advance(0.2);
  EXPECT_NEAR(mixer.Find(id)->position, 30.0, 1e-9);
  mixer.Stop(id);
  EXPECT_TRUE(mixer.Voices().empty());
}

}  // namespace
}  // namespace engine
