#pragma once
/// Input: the static face of the current engine's InputSystem. The app, tests and scenario
/// scripts feed events; game code reads the frame's state. Fed events take effect in the
/// next frame's input phase. Screen positions are pixels, origin bottom-left, +y up.
///
///   Input::PointerDown(0, {540, 400});     // app: a finger touched the screen
///   float steer = Input::GetAxis("Horizontal");  // game: -1..1

#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/Key.h"

namespace engine {

class Input {
 public:
  // Feeding (needs a live engine).
  static void PointerDown(int id, const glm::vec2& screenPoint);
  static void PointerMove(int id, const glm::vec2& screenPoint);
  static void PointerUp(int id, const glm::vec2& screenPoint);
  static void KeyDown(Key key);
  static void KeyUp(Key key);
  /// Characters typed (UTF-8), for the focused input field.
  static void TypeText(std::string_view utf8);

  // Reading (neutral values when there is no engine).
  /// "Horizontal" (the joystick, or Left/Right arrows) and "Vertical", -1..1.
  static float GetAxis(std::string_view name);
  static void SetAxisOverride(std::string_view name, float value);
  static void ClearAxisOverride(std::string_view name);
  /// Button 0: the primary pointer (mouse, or the first finger down) is held.
  static bool GetMouseButton(int button);
  /// Button 0 went down this frame.
  static bool GetMouseButtonDown(int button);
  /// Button 0 was released this frame.
  static bool GetMouseButtonUp(int button);
  static glm::vec2 MousePosition();
  /// Some pointer went down this frame.
  static bool AnyPointerDown();
  /// Pointers held now.
  static int PointerCount();
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
};

}  // namespace engine
