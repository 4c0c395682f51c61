/*
 * Enabling adds the component to the current input system, whose input phase then reads its
 * settings and passes the joystick to ShowState for drawing. Disabling removes it, and removing
 * the last one releases a drag in progress.
 */
#include "engine/input/FloatingJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const Canvas* FloatingJoystick::GetCanvas() const {
  if (const RectTransform* rect = GetComponent<RectTransform>()) return rect->RootCanvas();
  if (const Canvas* canvas = GetComponent<Canvas>()) return canvas->RootCanvas();
  return nullptr;
}

void FloatingJoystick::ShowState(const Joystick& joystick) {
  RectTransform* back = background.Get();
  if (back == nullptr) return;
  GameObject* backObject = back->GetGameObject();
  const bool show = joystick.IsHeld() || !hideWhenReleased;
  if (backObject->ActiveSelf() != show) backObject->SetActive(show);
  if (!joystick.IsHeld()) {
    // Recentred even when the background stays visible, so the handle does not freeze at its last
    // offset.
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(glm::vec2(0.f));
    return;
  }
  // Background first: the knob offset is relative to its centre.
  back->SetCanvasPosition(joystick.Origin());
  if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(joystick.Knob(Settings()));
}

void FloatingJoystick::OnEnable() {
  if (InputSystem* input = InputSystem::Current()) input->Register(this);
}

void FloatingJoystick::OnDisable() {
  if (InputSystem* input = InputSystem::Current()) input->Unregister(this);
}

}  // namespace engine
