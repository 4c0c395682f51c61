/*
 * Converts between screen pixels and layout units, and registers the canvas with the current
 * UiSystem while it is enabled. The screen size lives in the UiSystem, so canvases share it. Sizes
 * and point conversions go through ScaleFactor, which a nested canvas takes from its root, so a
 * whole tree uses one scale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::SetScreenSize(float width, float height) {
  UiSystem* ui = UiSystem::Current();
  assert(ui != nullptr && "Canvas::SetScreenSize needs an engine with its UiSystem");
  ui->SetScreenSize({width, height});
}

glm::vec2 Canvas::ScreenSize() const {
  const UiSystem* ui = UiSystem::Current();
  return ui != nullptr ? ui->ScreenSize() : UiSystem::kDefaultScreenSize;
}

float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  if (root != this) return root->ScaleFactor();
  const glm::vec2 screen = ScreenSize();
  // A zero or negative size has no usable ratio or logarithm, so the scale falls back to 1.
  if (screen.x <= 0.f || screen.y <= 0.f || referenceResolution.x <= 0.f ||
      referenceResolution.y <= 0.f)
    return 1.f;
  // The public fields can change at any time, so the cached inputs are compared on each call.
  if (factor_ != 0.f && screen == factorScreen_ && referenceResolution == factorReference_ &&
      matchWidthOrHeight == factorMatch_)
    return factor_;
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  factorScreen_ = screen;
  factorReference_ = referenceResolution;
  factorMatch_ = matchWidthOrHeight;
  // With reference 1080 x 1920, screen 2160 x 1920 and match 0.5, the logs are 1 and 0, giving
  // 2^0.5, about 1.41.
  factor_ = std::exp2(logWidth + (logHeight - logWidth) * match);
  return factor_;
}

glm::vec2 Canvas::Size() const {
  return ScreenSize() / ScaleFactor();
}

glm::vec2 Canvas::Pivot() const {
  const RectTransform* rect = GetComponent<RectTransform>();
  return rect != nullptr ? rect->pivot : glm::vec2(0.5f);
}

glm::vec2 Canvas::CanvasToScreen(const glm::vec2& canvasPoint) const {
  return canvasPoint * ScaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& screenPoint) const {
  return screenPoint / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
  return RootCanvas() == this;
}

const Canvas* Canvas::RootCanvas() const {
  const Canvas* root = this;
  // Keeps climbing after a match, so the topmost canvas wins.
  for (const Transform* t = GetTransform()->Parent(); t != nullptr; t = t->Parent())
    if (const Canvas* c = t->GetGameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Current()) ui->Register(this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Current()) ui->Unregister(this);
}

}  // namespace engine
