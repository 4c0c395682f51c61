#pragma once
/// Joystick: the floating on-screen stick. A drag starts it where the pointer went down;
/// the axis value is the pointer's offset from that start along the axis, in layout units,
/// mapped to -1..1: 0 inside the dead zone, then rising along the response curve to +-1 at
/// the radius and held there beyond it. Releasing returns it to 0.

#include <glm/glm.hpp>

namespace engine {

/// Joystick tuning, in canvas layout units.
struct JoystickSettings {
  float deadZone = 8.f;  ///< offsets up to this read as 0
  float radius = 120.f;  ///< offset that reads as full deflection
  /// Response curve past the dead zone, 0..1: with u the share of the way to the radius,
  /// the value is (1 - expo) u + expo u^3 (0: linear; more: gentler near the centre, the
  /// same full deflection at the radius).
  float expo = 0.f;
};

class Joystick {
 public:
  /// Starts a drag of pointer `pointerId` at `canvasPoint`.
  void Press(int pointerId, const glm::vec2& canvasPoint);
  /// The dragging pointer is now at `canvasPoint`.
  void Drag(const glm::vec2& canvasPoint);
  void Release();

  bool IsHeld() const { return held_; }
  /// The pointer driving it (meaningful while held).
  int PointerId() const { return pointerId_; }
  /// Where the drag started, canvas units.
  glm::vec2 Origin() const { return origin_; }
  /// Where the dragging pointer is, canvas units.
  glm::vec2 Current() const { return current_; }

  /// Axis value -1..1 along `axis` (0: horizontal, +1 to the right; 1: vertical, +1 up).
  float Axis(int axis, const JoystickSettings& settings) const;
  /// The knob's offset from the origin, cut to the radius (for drawing), canvas units.
  glm::vec2 Knob(const JoystickSettings& settings) const;

 private:
  bool held_ = false;
  int pointerId_ = 0;
  glm::vec2 origin_{0.f};
  glm::vec2 current_{0.f};
};

}  // namespace engine
