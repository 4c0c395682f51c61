#pragma once
/// UIButtonCustom: the press feel of a button. While held, the button shrinks by 0.05 of its
/// resting scale and sinks 5 layout units; released, it returns; each click plays the standard
/// click sound, or the button's own clip on the sound manager's effect player (so it follows
/// the sound volume). A button that is not interactable does none of this.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {
template <class T>
class TypeDescriptor;
class AudioClip;
class Button;
}  // namespace engine

namespace stackrunner {

class UIButtonCustom : public engine::Component, public engine::IPointerHandler {
 public:
  const char* TypeName() const override { return "UIButtonCustom"; }

  /// Shrink of a held button, in scale units.
  static constexpr float kPressShrink = 0.05f;
  /// Sink of a held button, parent's local (layout) units.
  static constexpr float kPressSink = 5.f;

  // --- editor data, in declaration order ---
  engine::Ref<engine::Button> btn;  ///< the button on the same object (taken when not set)
  /// Resting scale, from the object's horizontal scale (1 when that reads 0).
  float localSacleXOrinignal = 1.f;
  bool bDown = false;                              ///< the button is held
  std::shared_ptr<engine::AudioClip> customAudio;  ///< played on click instead of the click

  /// Click handler: plays the sound, then bDown = false.
  void ResetDown();

  /// Pressed: shrinks and sinks, once per hold.
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  /// Released: back to a uniform resting scale and raised again.
  void OnPointerUp(const engine::PointerEventData& eventData) override;

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<UIButtonCustom>& d);

  /// Creation: takes the button and the resting scale, listens for clicks.
  void Awake() override;

 private:
  bool Responds() const;
};

}  // namespace stackrunner
