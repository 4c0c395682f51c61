/*
 * Turns pointer events into a pressed flag, then picks the target graphic's tint from that flag
 * and from whether the widget may respond. Not being interactable outranks being pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(*GetGameObject());
}

void Selectable::UpdateVisualState() {
  Graphic* graphic = targetGraphic.Get();
  if (graphic == nullptr) return;
  if (!IsInteractable())
    graphic->tint = disabledColor;
  else
    graphic->tint = pressed_ ? pressedColor : normalColor;
}

void Selectable::Awake() {
  if (!targetGraphic.IsLive()) targetGraphic = GetComponent<Graphic>();
}

// Drops the press, so a widget disabled mid-press does not come back still pressed.
void Selectable::OnDisable() {
  pressed_ = false;
  UpdateVisualState();
}

void Selectable::OnPointerDown(const PointerEventData& /*data*/) {
  if (IsInteractable()) pressed_ = true;
  UpdateVisualState();
}

void Selectable::OnPointerUp(const PointerEventData& /*data*/) {
  pressed_ = false;
  UpdateVisualState();
}

}  // namespace engine
