/*
 * Forwards static time reads and the one setter to the current engine's TimeState. While no engine
 * is current, reads come from a constant default state (times 0, scale 1) and setting the scale
 * does nothing.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {
namespace {
const TimeState& State() {
  static const TimeState kIdle;
  Engine* e = Engine::Current();
  return e ? e->GetTime() : kIdle;
}
}  // namespace

float Time::DeltaTime() {
  const TimeState& s = State();
  // During a fixed step this is 0.02 whatever the frame took, so code shared by both kinds of step
  // integrates over the right interval.
  return s.inFixedStep ? kFixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() {
  return State().unscaledDeltaTime;
}
float Time::TimeSinceStart() {
  return static_cast<float>(State().time);
}
double Time::TimeSinceStartPrecise() {
  return State().time;
}
float Time::UnscaledTime() {
  return static_cast<float>(State().unscaledTime);
}
double Time::UnscaledTimePrecise() {
  return State().unscaledTime;
}
float Time::TimeScale() {
  return State().timeScale;
}
void Time::SetTimeScale(float scale) {
  // With 0 as the first argument, a NaN scale also ends up as 0, because the comparison inside
  // std::max fails.
  if (Engine* e = Engine::Current()) e->GetTime().timeScale = std::max(0.f, scale);
}
int64_t Time::FrameCount() {
  return State().frameCount;
}

}  // namespace engine
