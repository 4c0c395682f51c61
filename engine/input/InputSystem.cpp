// InputSystem: pointer, key and text input, and the on-screen joystick.
//
// Requirements
// - Input may arrive at any moment (window callbacks, browser events, test code); the game
//   sees it at one place of the frame, the input phase, before physics and updates, so a
//   frame's behaviour never depends on when inside it an event came.
// - A drag that does not start on the interface steers: the "Horizontal" axis is the
//   offset from where the drag started (Joystick.h has the mapping). Only the first pointer
//   to start a drag drives it; other fingers may press buttons meanwhile. Arrow keys steer
//   too while no drag does. Nothing reads game time, so input works at time scale 0.
// - Tests and scenario scripts can pin any axis with an override.
//
// Algorithm
// - Feeding appends to a queue (text in a side buffer, so events stay small). The input
//   phase swaps the queue out (events fed by handlers wait for the next frame), clears the
//   per-frame flags and applies the events in order.
// - A pointer down goes to the PointerRouter first. If no raycast target caught it (or the
//   target is the FloatingJoystick's own object) and no widget took it, and the joystick is
//   free, the joystick starts there. Moves and releases of that pointer drive it.
// - Positions are converted to the layout units of the joystick's canvas (the
//   FloatingJoystick's, else the first root canvas, else pixels) so the dead zone and
//   radius mean the same on every screen.
// - After the events, the axes are computed once and read by GetAxis for the frame.
//
// Once warm nothing here allocates: the queues and pointer list keep their capacity.

#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

InputSystem::InputSystem(UiSystem& ui) : ui_(ui) {
  queue_.reserve(32);
  applying_.reserve(32);
  pointers_.reserve(4);
}

InputSystem* InputSystem::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::PointerDown(int id, const glm::vec2& screenPoint) {
  queue_.push_back(Event{EventType::Down, id, screenPoint});
}

void InputSystem::PointerMove(int id, const glm::vec2& screenPoint) {
  queue_.push_back(Event{EventType::Move, id, screenPoint});
}

void InputSystem::PointerUp(int id, const glm::vec2& screenPoint) {
  queue_.push_back(Event{EventType::Up, id, screenPoint});
}

void InputSystem::KeyDown(Key key) {
  Event e{EventType::KeyDown};
  e.key = key;
  queue_.push_back(e);
}

void InputSystem::KeyUp(Key key) {
  Event e{EventType::KeyUp};
  e.key = key;
  queue_.push_back(e);
}

void InputSystem::TypeText(std::string_view utf8) {
  if (utf8.empty()) return;
  Event e{EventType::Text};
  e.textBegin = queueText_.size();
  e.textLength = utf8.size();
  queueText_.append(utf8);
  queue_.push_back(e);
}

float InputSystem::GetAxis(std::string_view name) {
  for (const Override& o : overrides_)
    if (o.name == name) return o.value;
  if (name == "Horizontal") return horizontal_;
  if (name == "Vertical") return vertical_;
  if (std::find(unknownAxes_.begin(), unknownAxes_.end(), name) == unknownAxes_.end()) {
    unknownAxes_.emplace_back(name);
    Log::Warning("INPUT: [axis " + std::string(name) + "] unknown axis, using 0");
  }
  return 0.f;
}

void InputSystem::SetAxisOverride(std::string_view name, float value) {
  for (Override& o : overrides_)
    if (o.name == name) {
      o.value = value;
      return;
    }
  overrides_.push_back(Override{std::string(name), value});
}

void InputSystem::ClearAxisOverride(std::string_view name) {
  std::erase_if(overrides_, [name](const Override& o) { return o.name == name; });
}

bool InputSystem::GetMouseButton(int button) const {
  return button == 0 && primaryHeld_;
}
bool InputSystem::GetMouseButtonDown(int button) const {
  return button == 0 && primaryDown_;
}
bool InputSystem::GetMouseButtonUp(int button) const {
  return button == 0 && primaryUp_;
}

int InputSystem::PointerCount() const {
  return static_cast<int>(
      std::count_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.held; }));
}

void InputSystem::Register(FloatingJoystick* joystick) {
  if (std::find(floating_.begin(), floating_.end(), joystick) == floating_.end())
    floating_.push_back(joystick);
}

void InputSystem::Unregister(FloatingJoystick* joystick) {
  std::erase(floating_, joystick);
  if (floating_.empty() && joystick_.IsHeld()) joystick_.Release();
}

FloatingJoystick* InputSystem::ActiveJoystick() const {
  return floating_.empty() ? nullptr : floating_.front();
}

JoystickSettings InputSystem::ActiveSettings() const {
  const FloatingJoystick* floating = ActiveJoystick();
  return floating != nullptr ? floating->Settings() : settings;
}

const Canvas* InputSystem::JoystickCanvas() const {
  if (const FloatingJoystick* floating = ActiveJoystick())
    if (const Canvas* canvas = floating->GetCanvas()) return canvas;
  for (const Canvas* canvas : ui_.Canvases())
    if (canvas->IsRootCanvas()) return canvas;
  return nullptr;
}

glm::vec2 InputSystem::ToJoystickUnits(const glm::vec2& screenPoint) const {
  const Canvas* canvas = JoystickCanvas();
  return canvas != nullptr ? canvas->ScreenToCanvas(screenPoint) : screenPoint;
}

InputSystem::Pointer& InputSystem::PointerFor(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return p;
  pointers_.push_back(Pointer{id});
  return pointers_.back();
}

float InputSystem::KeyAxis(Key negative, Key positive) const {
  return (GetKey(positive) ? 1.f : 0.f) - (GetKey(negative) ? 1.f : 0.f);
}

void InputSystem::SampleInput() {
  primaryDown_ = false;
  primaryUp_ = false;
  anyDown_ = false;
  keyDown_.fill(false);
  keyUp_.fill(false);

  applying_.swap(queue_);
  applyingText_.swap(queueText_);
  queue_.clear();
  queueText_.clear();
  for (const Event& e : applying_) Apply(e, applyingText_);
  applying_.clear();
  applyingText_.clear();

  const JoystickSettings tuning = ActiveSettings();
  const float stickX = joystick_.Axis(0, tuning);
  const float stickY = joystick_.Axis(1, tuning);
  horizontal_ = stickX != 0.f ? stickX : KeyAxis(Key::Left, Key::Right);
  vertical_ = stickY != 0.f ? stickY : KeyAxis(Key::Down, Key::Up);
  if (FloatingJoystick* floating = ActiveJoystick()) floating->ShowState(joystick_);
}

void InputSystem::Apply(const Event& e, std::string_view text) {
  switch (e.type) {
    case EventType::Down:
      OnDown(e.id, e.position);
      break;
    case EventType::Move:
      OnMove(e.id, e.position);
      break;
    case EventType::Up:
      OnUp(e.id, e.position);
      break;
    case EventType::KeyDown:
      if (!keyHeld_[Index(e.key)]) keyDown_[Index(e.key)] = true;
      keyHeld_[Index(e.key)] = true;
      if (e.key == Key::Backspace) ui_.Router().Backspace();
      if (e.key == Key::Enter) ui_.Router().Submit();
      break;
    case EventType::KeyUp:
      if (keyHeld_[Index(e.key)]) keyUp_[Index(e.key)] = true;
      keyHeld_[Index(e.key)] = false;
      break;
    case EventType::Text:
      ui_.Router().TypeText(text.substr(e.textBegin, e.textLength));
      break;
  }
}

void InputSystem::OnDown(int id, const glm::vec2& p) {
  const bool noneHeld = PointerCount() == 0;
  Pointer& pointer = PointerFor(id);
  pointer.held = true;
  pointer.position = p;
  anyDown_ = true;
  if (noneHeld) {
    primary_ = id;
    primaryHeld_ = true;
    primaryDown_ = true;
  }
  if (id == primary_) mousePosition_ = p;

  const PointerRouter::PressResult press = ui_.Router().PointerDown(id, p);
  if (!joystickEnabled || joystick_.IsHeld() || press.target != nullptr) return;
  const FloatingJoystick* floating = ActiveJoystick();
  const bool onJoystick = floating != nullptr && press.hit == floating->GetGameObject();
  if (press.hit == nullptr || onJoystick) joystick_.Press(id, ToJoystickUnits(p));
}

void InputSystem::OnMove(int id, const glm::vec2& p) {
  Pointer& pointer = PointerFor(id);
  pointer.position = p;
  if (id == primary_ || PointerCount() == 0) mousePosition_ = p;  // hover moves the mouse
  if (!pointer.held) return;
  ui_.Router().PointerMove(id, p);
  if (joystick_.IsHeld() && joystick_.PointerId() == id) joystick_.Drag(ToJoystickUnits(p));
}

void InputSystem::OnUp(int id, const glm::vec2& p) {
  Pointer& pointer = PointerFor(id);
  if (!pointer.held) return;  // a release without a press (focus came back mid-drag)
  pointer.held = false;
  pointer.position = p;
  if (id == primary_) {
    mousePosition_ = p;
    primaryHeld_ = false;
    primaryUp_ = true;
  }
  ui_.Router().PointerUp(id, p);
  if (joystick_.IsHeld() && joystick_.PointerId() == id) joystick_.Release();
}

}  // namespace engine
