#pragma once
/// IPointerHandler: implemented by components that react to the pointer on their object
/// (buttons, sliders, press feedback). A press goes to the first object, from the topmost
/// raycast target under the pointer up through its parents, that has an enabled component
/// implementing this; every such component of that object is called, in component order.
///
/// - OnPointerDown: the press began on the object.
/// - OnDrag: the pointer moved while pressed (wherever it is now).
/// - OnPointerUp: the press ended (wherever the pointer is now).
/// - OnPointerClick: the press ended over the same object it began on, after OnPointerUp.
/// Handlers are told regardless of a widget's `interactable`; widgets check it themselves.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData& /*data*/) {}
  virtual void OnPointerUp(const PointerEventData& /*data*/) {}
  virtual void OnPointerClick(const PointerEventData& /*data*/) {}
  virtual void OnDrag(const PointerEventData& /*data*/) {}
};

}  // namespace engine
