#pragma once
/// Button: runs its click listeners when a press begins and ends on it while it is
/// interactable. Presses and releases have listeners too (press feedback, hold actions).
/// Other components on the same object get the raw pointer calls through IPointerHandler.
/// Buttons work at any time scale: nothing here reads game time.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

template <class T>
class TypeDescriptor;

class Button : public Selectable {
 public:
  const char* TypeName() const override { return "Button"; }
  /// Its content fields (UiContent.cpp).
  static void Describe(TypeDescriptor<Button>& d);

  UiEvent<> onClick;    ///< press and release on the button, while interactable
  UiEvent<> onPress;    ///< a press began on the button, while interactable
  UiEvent<> onRelease;  ///< a press that began on it ended, while interactable

  /// Runs the click listeners as a click would (only when interactable); for scripts.
  void Click();

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
