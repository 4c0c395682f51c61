/*
 * Keeps a number within a range and converts between it, a 0..1 fraction and a pointer position.
 * Pointer input becomes a place along the drag area, then a fraction, then a value that Set
 * clamps, stores, shows and announces. The fill and handle are moved only through their anchors,
 * so their Transforms follow at the next refresh.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const char* ToString(SliderDirection direction) {
  switch (direction) {
    case SliderDirection::LeftToRight:
      return "LeftToRight";
    case SliderDirection::RightToLeft:
      return "RightToLeft";
    case SliderDirection::BottomToTop:
      return "BottomToTop";
    case SliderDirection::TopToBottom:
      return "TopToBottom";
  }
  return "LeftToRight";
}

// Accepts a range given backwards. Rounding can leave the range, hence the second clamp to the
// whole numbers inside it: with 0..2.6, a value of 2.6 rounds to 3 and is brought back to 2.
float Slider::Clamp(float value) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  float v = std::clamp(value, lo, hi);
  if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

float Slider::Value() const {
  return Clamp(value_);
}

void Slider::SetValue(float value) {
  Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

// Compares with the clamped old value, not the stored one: if 8 is stored and maxValue drops to 5,
// setting 5 notifies nobody. Listeners run last, so they see the new value and anchors.
void Slider::Set(float value, bool notify) {
  const float before = Value();
  value_ = Clamp(value);
  UpdateVisualState();
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

// Also works for a backwards range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0.f;
  return std::clamp((Value() - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisualState() {
  Selectable::UpdateVisualState();
  // Writes just the anchors along the slider's axis; those across it stay as laid out. At t =
  // 0.25, RightToLeft gives a fill from 0.75 to 1 and a handle at 0.75.
  const int axis = Horizontal() ? 0 : 1;
  const float t = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    // The fill spans from the start of its area to the value.
    fill->anchorMin[axis] = Reversed() ? 1.f - t : 0.f;
    fill->anchorMax[axis] = Reversed() ? 1.f : t;
  }
  if (RectTransform* handle = handleRect.Get()) {
    const float at = Reversed() ? 1.f - t : t;
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

RectTransform* Slider::DragArea() const {
  if (const RectTransform* handle = handleRect.Get())
    if (RectTransform* area = handle->ParentRect()) return area;
  if (const RectTransform* fill = fillRect.Get())
    if (RectTransform* area = fill->ParentRect()) return area;
  return GetComponent<RectTransform>();
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  // Cleared on each accepted press, or an earlier handle grab would shift a jump on the track.
  grabOffset_ = 0.f;
  // A press on the handle keeps the handle where it was grabbed; a press on the track
  // jumps the value there.
  RectTransform* handle = handleRect.Get();
  RectTransform* area = DragArea();
  const Canvas* canvas = area != nullptr ? area->RootCanvas() : nullptr;
  if (handle != nullptr && area != nullptr && canvas != nullptr) {
    const glm::vec2 point = canvas->ScreenToCanvas(data.position);
    if (handle->ContainsCanvasPoint(point)) {
      const int axis = Horizontal() ? 0 : 1;
      const glm::vec2 handleCentre = area->CanvasToLocal(
          glm::vec2(handle->LocalToCanvas() * glm::vec4(handle->GetRect().Center(), 0.f, 1.f)));
      // With the handle's centre at 30 and the press at 26 this is 4, so a drag to 36 puts the
      // centre at 40.
      grabOffset_ = handleCentre[axis] - area->CanvasToLocal(point)[axis];
      return;
    }
  }
  SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  if (!pressed_ || !IsInteractable()) return;
  SetFromPointer(data.position);
}

void Slider::SetFromPointer(const glm::vec2& screenPoint) {
  RectTransform* area = DragArea();
  if (area == nullptr) return;
  const Canvas* canvas = area->RootCanvas();
  if (canvas == nullptr) return;
  const int axis = Horizontal() ? 0 : 1;
  const Rect rect = area->GetRect();
  // An area without extent has no place to read a value from, and would divide by zero below.
  if (rect.size[axis] <= 0.f) return;
  const float along = area->CanvasToLocal(canvas->ScreenToCanvas(screenPoint))[axis] + grabOffset_;
  float t = std::clamp((along - rect.min[axis]) / rect.size[axis], 0.f, 1.f);
  if (Reversed()) t = 1.f - t;
  SetNormalizedValue(t);
}

}  // namespace engine
