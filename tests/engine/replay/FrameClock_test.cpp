/*
 * Feeds FrameClock the uneven frame times of a simulated display and checks the steps it returns.
 * The clock carries state from call to call, so Play warms it up before its steps are judged.
 */
#include "engine/replay/FrameClock.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {

constexpr double kMax = 0.1;

// `frames` frames of a display at `hz` whose frames arrive up to 0.3 ms early or late; the
// frame times stepped after the first second.
std::set<float> Play(engine::FrameClock& clock, int frames, double hz) {
  std::set<float> stepped;
  for (int i = 0; i < frames; ++i) {
    const float dt = clock.Next(1.0 / hz + 0.0003 * std::sin(i * 1.7), kMax);
    if (i >= 60) stepped.insert(dt);
  }
  return stepped;
}

TEST(FrameClock, AJitteryDisplayIsSteppedWithItsPeriod) {
  struct Case {
    double hz;
    float period;
  };
  // Equality with a one-element set means that each frame after the first 60 got exactly the same
  // float. At 37 Hz that is 0.027, not 1/37 = 0.02703.
  for (const Case c : {Case{60.0, 1.f / 60.f}, Case{59.94, 1.f / 60.f}, Case{144.0, 1.f / 144.f},
                       Case{30.0, 1.f / 30.f}, Case{37.0, 0.027f}}) {
    engine::FrameClock clock;
    EXPECT_EQ(Play(clock, 600, c.hz), std::set<float>{c.period}) << c.hz << " Hz";
  }
}

TEST(FrameClock, ADroppedFrameIsSteppedWithItsOwnTimeAndAStallIsCapped) {
  engine::FrameClock clock;
  Play(clock, 120, 60.0);
  EXPECT_FLOAT_EQ(clock.Next(2.0 / 60.0, kMax), 0.0333f) << "a dropped frame";
  EXPECT_EQ(clock.Next(1.0 / 60.0, kMax), 1.f / 60.f) << "the display's period again";
  EXPECT_FLOAT_EQ(clock.Next(2.5, kMax), 0.1f) << "a stall";
  EXPECT_EQ(clock.Next(1.0 / 60.0, kMax), 1.f / 60.f) << "not taken for the display's rate";
}

TEST(FrameClock, FollowsTheDisplayWhenItsRateChanges) {
  engine::FrameClock clock;
  Play(clock, 300, 60.0);
  // Play ignores its first 60 frames, so the clock has two seconds at 30 Hz to adopt the new
  // period.
  EXPECT_EQ(Play(clock, 600, 30.0), std::set<float>{1.f / 30.f});
}

}  // namespace
