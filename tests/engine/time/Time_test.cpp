// Frame time: scaled and real seconds of each frame and their totals, the time scale, the
// frame count, and the frame lengths the engine refuses or clamps.
#include <gtest/gtest.h>

#include <limits>

#include "engine/Engine.h"

using engine::Engine;
using engine::Time;

namespace {

TEST(Time, FrameTimesFollowTheScaleAndTheTotalsAddUp) {
  struct Frame {
    float dt;        // given to Step
    float scale;     // set before the step
    float scaled;    // DeltaTime() after it
    float unscaled;  // UnscaledDeltaTime() after it
  };
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kLongest = engine::kMaximumDeltaTime;
  const Frame frames[] = {
      {0.1f, 1.f, 0.1f, 0.1f},
      {0.1f, 0.5f, 0.05f, 0.1f},
      {0.1f, 0.f, 0.f, 0.1f},          // paused: real time still runs
      {0.1f, -2.f, 0.f, 0.1f},         // a negative scale reads as 0
      {2.f, 1.f, kLongest, kLongest},  // a stall is clamped
      {2.f, 2.f, 2 * kLongest, kLongest},
      {-0.1f, 1.f, 0.f, 0.f},  // a clock that went back adds nothing
      {kNaN, 1.f, 0.f, 0.f},   // nor does a broken one
  };
  Engine e;
  double scaledTotal = 0.0;
  double unscaledTotal = 0.0;
  int64_t count = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("dt " + std::to_string(f.dt) + " at scale " + std::to_string(f.scale));
    Time::SetTimeScale(f.scale);
    e.Step(f.dt);
    scaledTotal += f.scaled;
    unscaledTotal += f.unscaled;
    EXPECT_EQ(Time::TimeScale(), f.scale < 0.f ? 0.f : f.scale);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), f.scaled);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), f.unscaled);
    EXPECT_NEAR(Time::TimeSinceStartPrecise(), scaledTotal, 1e-6);
    EXPECT_NEAR(Time::UnscaledTimePrecise(), unscaledTotal, 1e-6);
    EXPECT_EQ(Time::FrameCount(), ++count);
  }
}

}  // namespace
