#pragma once
/// FloatingJoystick: placed on a canvas, it tunes the on-screen joystick and shows it: the
/// background appears where a drag starts and the handle follows the pointer, cut to the
/// radius. Presses that land on nothing, or on this object itself (a full-screen
/// transparent image here catches the whole screen), start the joystick; presses on any
/// other raycast target do not.
/// Without one, the input system's own settings apply and nothing is drawn.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Joystick.h"

namespace engine {

template <class T>
class TypeDescriptor;

class Canvas;
class RectTransform;

class FloatingJoystick : public Component {
 public:
  const char* TypeName() const override { return "FloatingJoystick"; }
  /// Its content fields (InputContent.cpp).
  static void Describe(TypeDescriptor<FloatingJoystick>& d);

  float deadZone = 8.f;           ///< layout units
  float radius = 120.f;           ///< layout units of full deflection
  float expo = 0.f;               ///< response curve, 0 linear .. 1 (JoystickSettings)
  Ref<RectTransform> background;  ///< shown at the drag's start (pivot at its centre)
  Ref<RectTransform> handle;      ///< child of the background, anchored at its centre
  bool hideWhenReleased = true;   ///< the background is hidden while nothing drags

  JoystickSettings Settings() const { return JoystickSettings{deadZone, radius, expo}; }
  /// The canvas whose units the settings are in.
  const Canvas* GetCanvas() const;
  /// Places the background and the handle for the joystick's state.
  void ShowState(const Joystick& joystick);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
