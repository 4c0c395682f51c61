#include "engine/replay/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kCommonRates[] = {30, 48, 50, 60, 72, 75, 90, 100, 120, 144};
constexpr double kSnap = 0.01;       // a measured rate within 1 % of a common one is it
constexpr double kSameFrame = 0.25;  // a frame within 25 % of the period is a display frame
constexpr double kAveraging = 0.05;  // weight of the newest frame in the running average
constexpr int kNewRateAfter = 8;     // frames in a row off the rate that make a new rate

float Ticks(double seconds) {
  return static_cast<float>(std::lround(seconds * FrameClock::kTicksPerSecond)) /
         static_cast<float>(FrameClock::kTicksPerSecond);
}

}  // namespace

void FrameClock::Follow(double wallSeconds) {
  if (average_ > 0.0 && std::abs(wallSeconds - average_) < kSameFrame * average_) {
    average_ += kAveraging * (wallSeconds - average_);
    offRate_ = 0;
  } else if (average_ <= 0.0 || ++offRate_ >= kNewRateAfter) {
    average_ = wallSeconds;  // the first frame, or the display changed its rate
    offRate_ = 0;
  } else {
    return;  // a dropped frame or a stall says nothing of the display's rate
  }
  if (period_ > 0.0 && std::abs(average_ - period_) < kSnap * period_) return;
  for (int rate : kCommonRates) {
    const double common = 1.0 / rate;
    if (std::abs(average_ - common) < kSnap * common) {
      period_ = common;
      periodStep_ = 1.0f / static_cast<float>(rate);
      return;
    }
  }
  period_ = average_;
  periodStep_ = Ticks(average_);
}

float FrameClock::Next(double wallSeconds, double maxSeconds) {
  wallSeconds = std::clamp(wallSeconds, 0.0, maxSeconds);
  if (wallSeconds <= 0.0) return 0.f;
  Follow(wallSeconds);
  if (std::abs(wallSeconds - period_) < kSameFrame * period_) return periodStep_;
  return Ticks(wallSeconds);
}

}  // namespace engine
