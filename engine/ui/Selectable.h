#pragma once
/// Selectable: the base of the widgets the player operates (Button, Slider, InputField).
/// It knows whether the widget responds and tints its target graphic for the state
/// (normal, pressed, disabled), which the renderer draws.

#include "engine/core/Component.h"
#include "engine/graphics/Color.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerHandler {
 public:
  static constexpr ComponentRole kRole = ComponentRole::Selectable;
  using RoleClass = Selectable;
  Selectable() { AddRole(kRole); }

  bool interactable = true;  ///< false: presses do nothing (the widget still blocks them)
  /// The graphic it tints; the Graphic on its own object when not set.
  Ref<Graphic> targetGraphic;
  Color normalColor = kWhite;
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

  /// interactable, active and enabled, and no CanvasGroup above forbids it.
  bool IsInteractable() const;
  /// A pointer pressed it and has not been released yet.
  bool IsPressed() const { return pressed_; }

  /// Writes the state's colour into the target graphic's tint (run by the interface's
  /// layout pass each time it refreshes).
  virtual void UpdateVisualState();

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 protected:
  bool pressed_ = false;
};

}  // namespace engine
