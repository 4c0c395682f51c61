// UIButtonCustom: press feedback and click sound.
//
// Pressed (only while the button is interactable and enabled, and not already held):
// bDown = true, scale (s - 0.05) on all axes, local y - 5. Released (interactable and enabled;
// bDown is not consulted): bDown = false, scale s on all axes, local y + 5. So a button whose
// scale was not uniform becomes uniform after its first press. s is the horizontal scale read
// at creation. The click (after the release) plays the sound and clears bDown.

#include "game/ui/panels/UIButtonCustom.h"

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/content/TypeDescriptor.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"

namespace stackrunner {

void UIButtonCustom::Awake() {
  if (!btn.IsLive()) btn = GetComponent<engine::Button>();
  const float scaleX = GetTransform()->LocalScale().x;
  localSacleXOrinignal = scaleX == 0.f ? 1.f : scaleX;
  if (engine::Button* b = btn.Get()) b->onClick.AddListener(this, [this] { ResetDown(); });
  bDown = false;
}

bool UIButtonCustom::Responds() const {
  const engine::Button* b = btn.Get();
  return b != nullptr && b->IsInteractable();
}

void UIButtonCustom::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
  if (!Responds() || bDown) return;
  bDown = true;
  engine::Transform* t = GetTransform();
  t->SetLocalScale(glm::vec3(localSacleXOrinignal - kPressShrink));
  glm::vec3 p = t->LocalPosition();
  p.y -= kPressSink;
  t->SetLocalPosition(p);
}

void UIButtonCustom::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
  if (!Responds()) return;
  bDown = false;
  engine::Transform* t = GetTransform();
  t->SetLocalScale(glm::vec3(localSacleXOrinignal));
  glm::vec3 p = t->LocalPosition();
  p.y += kPressSink;
  t->SetLocalPosition(p);
}

void UIButtonCustom::ResetDown() {
  if (SoundManager::instance.IsLive()) {
    if (customAudio)
      SoundManager::instance->PlayCustomAudio(customAudio);
    else
      SoundManager::instance->PlayClick();
  }
  bDown = false;
}

void UIButtonCustom::Describe(engine::TypeDescriptor<UIButtonCustom>& d) {
  d.Field("btn", &UIButtonCustom::btn);
  d.Field("localSacleXOrinignal", &UIButtonCustom::localSacleXOrinignal);
  d.Field("bDown", &UIButtonCustom::bDown);
  d.Field("customAudio", &UIButtonCustom::customAudio);
}

}  // namespace stackrunner
