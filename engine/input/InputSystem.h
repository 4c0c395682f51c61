#pragma once
/// InputSystem: the device state of one engine. The app (or a test, or a scenario script)
/// feeds pointer, key and text events at any time through Input; they are queued and
/// applied in the frame's input phase, in the order they came: pointer events go to the
/// interface's PointerRouter, presses the interface does not take drive the joystick, and
/// the axes and this frame's pointer and key flags are set for the rest of the frame.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/input/Joystick.h"
#include "engine/input/Key.h"

namespace engine {

class Canvas;
class FloatingJoystick;
class GameObject;
class UiSystem;

class InputSystem : public System {
 public:
  explicit InputSystem(UiSystem& ui);

  /// The current engine's input system, or nullptr.
  static InputSystem* Current();

  // Feeding: queued until the next input phase. Positions in screen pixels, origin
  // bottom-left, +y up.
  void PointerDown(int id, const glm::vec2& screenPoint);
  void PointerMove(int id, const glm::vec2& screenPoint);
  void PointerUp(int id, const glm::vec2& screenPoint);
  void KeyDown(Key key);
  void KeyUp(Key key);
  void TypeText(std::string_view utf8);

  // This frame's state (set in the input phase).
  /// "Horizontal" or "Vertical": an override if set, else the joystick, else the arrow
  /// keys; -1..1. Any other name reads 0 (logged once per name) unless overridden.
  float GetAxis(std::string_view name);
  /// Makes GetAxis(name) read `value` until cleared (tests, scenario scripts).
  void SetAxisOverride(std::string_view name, float value);
  void ClearAxisOverride(std::string_view name);
  void ClearAxisOverrides() { overrides_.clear(); }

  /// Button 0 is the primary pointer: the first one to go down while none was held.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  /// The primary pointer's last position, pixels.
  glm::vec2 MousePosition() const { return mousePosition_; }
  /// Some pointer went down this frame.
  bool AnyPointerDown() const { return anyDown_; }
  /// Pointers held at the end of this frame's events.
  int PointerCount() const;

  bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
  bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
  bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }

  // The joystick.
  /// Whether drags move the joystick at all (default true).
  bool joystickEnabled = true;
  /// Tuning used while no FloatingJoystick is active.
  JoystickSettings settings;
  const Joystick& GetJoystick() const { return joystick_; }
  /// Tuning in effect: the active FloatingJoystick's, else `settings`.
  JoystickSettings ActiveSettings() const;

  void Register(FloatingJoystick* joystick);
  void Unregister(FloatingJoystick* joystick);

  void SampleInput() override;

  // What a replay recorder reads just before a frame.
  enum class EventType : uint8_t { Down, Move, Up, KeyDown, KeyUp, Text };
  struct Event {
    EventType type;
    int id = 0;
    glm::vec2 position{0.f};
    Key key = Key::Left;
    size_t textBegin = 0;  ///< into PendingText()
    size_t textLength = 0;
  };
  struct Override {
    std::string name;
    float value;
  };
  /// Events fed since the last input phase, in order; the next input phase applies them.
  const std::vector<Event>& PendingEvents() const { return queue_; }
  std::string_view PendingText() const { return queueText_; }
  /// The axis overrides in effect, in the order they were first set.
  const std::vector<Override>& AxisOverrides() const { return overrides_; }

 private:
  struct Pointer {
    int id = 0;
    bool held = false;
    glm::vec2 position{0.f};
  };

  static int Index(Key key) { return static_cast<int>(key); }
  void Apply(const Event& e, std::string_view text);
  void OnDown(int id, const glm::vec2& p);
  void OnMove(int id, const glm::vec2& p);
  void OnUp(int id, const glm::vec2& p);
  Pointer& PointerFor(int id);
  FloatingJoystick* ActiveJoystick() const;
  const Canvas* JoystickCanvas() const;
  glm::vec2 ToJoystickUnits(const glm::vec2& screenPoint) const;
  float KeyAxis(Key negative, Key positive) const;

  UiSystem& ui_;
  std::vector<Event> queue_;
  std::vector<Event> applying_;
  std::string queueText_;
  std::string applyingText_;

  std::vector<Pointer> pointers_;
  int primary_ = -1;
  bool primaryHeld_ = false;
  bool primaryDown_ = false;
  bool primaryUp_ = false;
  bool anyDown_ = false;
  glm::vec2 mousePosition_{0.f};

  std::array<bool, kKeyCount> keyHeld_{};
  std::array<bool, kKeyCount> keyDown_{};
  std::array<bool, kKeyCount> keyUp_{};

  Joystick joystick_;
  std::vector<FloatingJoystick*> floating_;
  float horizontal_ = 0.f;
  float vertical_ = 0.f;

  std::vector<Override> overrides_;
  std::vector<std::string> unknownAxes_;  // already logged
};

}  // namespace engine
