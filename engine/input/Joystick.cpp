/*
 * Stores only the pointer's start and latest position and works out the deflection on each query,
 * so changed settings take effect even in the middle of a drag.
 */
#include "engine/input/Joystick.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Joystick::Press(int pointerId, const glm::vec2& canvasPoint) {
  held_ = true;
  pointerId_ = pointerId;
  origin_ = canvasPoint;
  current_ = canvasPoint;
}

void Joystick::Drag(const glm::vec2& canvasPoint) {
  if (held_) current_ = canvasPoint;
}

void Joystick::Release() {
  held_ = false;
  current_ = origin_;
}

float Joystick::Axis(int axis, const JoystickSettings& settings) const {
  if (!held_) return 0.f;
  const float offset = current_[axis] - origin_[axis];
  const float distance = std::abs(offset);
  const float deadZone = std::max(settings.deadZone, 0.f);
  if (distance <= deadZone) return 0.f;
  // A radius at or inside the dead zone leaves no span; past the dead zone the stick then reads as
  // fully deflected instead of dividing by zero.
  const float span = settings.radius - deadZone;
  // From the edge of the dead zone, so the value grows from 0 without a jump.
  const float u = span > 0.f ? std::min((distance - deadZone) / span, 1.f) : 1.f;
  const float expo = std::clamp(settings.expo, 0.f, 1.f);
  // With dead zone 8 and radius 120, an offset of 64 gives u = 56 / 112 = 0.5; expo 0.5 then makes
  // 0.25 + 0.0625 = 0.3125.
  const float value = (1.f - expo) * u + expo * u * u * u;
  return offset < 0.f ? -value : value;
}

glm::vec2 Joystick::Knob(const JoystickSettings& settings) const {
  if (!held_) return glm::vec2(0.f);
  const glm::vec2 offset = current_ - origin_;
  const float length = glm::length(offset);
  const float radius = std::max(settings.radius, 0.f);
  return length > radius && length > 0.f ? offset * (radius / length) : offset;
}

}  // namespace engine
