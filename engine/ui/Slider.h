#pragma once
/// Slider: a value between minValue and maxValue that the player sets by pressing on the
/// track or dragging the handle. It drives its fill (anchored from the start to the value)
/// and its handle (anchored at the value), which the renderer then draws like any image.
///
/// The value is always clamped to the range (and rounded when wholeNumbers); listeners of
/// onValueChanged run once per actual change, with the new value.

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

template <class T>
class TypeDescriptor;

class RectTransform;

/// The way a slider's value grows on screen.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// Name of a direction as content files write it ("LeftToRight"...).
const char* ToString(SliderDirection direction);

class Slider : public Selectable {
 public:
  const char* TypeName() const override { return "Slider"; }
  /// Its content fields (UiContent.cpp).
  static void Describe(TypeDescriptor<Slider>& d);

  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;  ///< the value snaps to integers
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    ///< stretched from the start of its parent to the value
  Ref<RectTransform> handleRect;  ///< placed at the value along its parent
  UiEvent<float> onValueChanged;

  /// The value, within [minValue, maxValue].
  float Value() const;
  /// Sets the value (clamped, rounded when wholeNumbers); runs the listeners when it
  /// changed.
  void SetValue(float value);
  /// Sets the value like SetValue without running the listeners.
  void SetValueWithoutNotify(float value);
  /// The value as 0..1 of the range (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void UpdateVisualState() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  float Clamp(float value) const;
  void Set(float value, bool notify);
  /// Moves the value to the pointer's place along the drag area.
  void SetFromPointer(const glm::vec2& screenPoint);
  RectTransform* DragArea() const;
  bool Horizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  }
  bool Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  }

  float value_ = 0.f;
  float grabOffset_ = 0.f;  // handle centre minus press point along the axis, local units
};

}  // namespace engine
