/*
 * Turns pointer calls and scripted clicks into listener calls, each gated by IsInteractable at
 * that moment.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) onPress.Invoke();
}

void Button::OnPointerUp(const PointerEventData& data) {
  // Read before the base call, which may change pressed_.
  const bool wasPressed = pressed_;
  Selectable::OnPointerUp(data);
  if (wasPressed && IsInteractable()) onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
  Click();
}

}  // namespace engine
