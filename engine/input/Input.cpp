/*
 * Forwards each call to the current engine's InputSystem, looked up afresh every time. Feeding
 * calls and SetAxisOverride go through Feed and need a live system; reads and ClearAxisOverride
 * test for null instead. Fed events are only queued, so a read straight after a feed still shows
 * the state from the last input phase.
 */
#include "engine/input/Input.h"

#include <cassert>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

InputSystem& Feed() {
  InputSystem* input = InputSystem::Current();
  assert(input != nullptr && "Input needs a live engine::Engine (with its default systems)");
  return *input;
}

}  // namespace

void Input::PointerDown(int id, const glm::vec2& p) {
  Feed().PointerDown(id, p);
}
void Input::PointerMove(int id, const glm::vec2& p) {
  Feed().PointerMove(id, p);
}
void Input::PointerUp(int id, const glm::vec2& p) {
  Feed().PointerUp(id, p);
}
void Input::KeyDown(Key key) {
  Feed().KeyDown(key);
}
void Input::KeyUp(Key key) {
  Feed().KeyUp(key);
}
void Input::TypeText(std::string_view utf8) {
  Feed().TypeText(utf8);
}

float Input::GetAxis(std::string_view name) {
  InputSystem* input = InputSystem::Current();
  return input != nullptr ? input->GetAxis(name) : 0.f;
}

// Not queued: the next GetAxis already returns the value, unclamped, and keeps doing so across
// frames until it is cleared.
void Input::SetAxisOverride(std::string_view name, float value) {
  Feed().SetAxisOverride(name, value);
}

void Input::ClearAxisOverride(std::string_view name) {
  if (InputSystem* input = InputSystem::Current()) input->ClearAxisOverride(name);
}

bool Input::GetMouseButton(int button) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->GetMouseButton(button);
}

// A press and release applied in one input phase set both this and GetMouseButtonUp, while
// GetMouseButton reads false.
bool Input::GetMouseButtonDown(int button) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->GetMouseButtonUp(button);
}

glm::vec2 Input::MousePosition() {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr ? input->MousePosition() : glm::vec2(0.f);
}

// Counts secondary pointers too: a second finger sets this but not GetMouseButtonDown(0).
bool Input::AnyPointerDown() {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->AnyPointerDown();
}

int Input::PointerCount() {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr ? input->PointerCount() : 0;
}

bool Input::GetKey(Key key) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->GetKey(key);
}

// A repeated KeyDown for a key already held does not set this again.
bool Input::GetKeyDown(Key key) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->GetKeyDown(key);
}

bool Input::GetKeyUp(Key key) {
  const InputSystem* input = InputSystem::Current();
  return input != nullptr && input->GetKeyUp(key);
}

}  // namespace engine
