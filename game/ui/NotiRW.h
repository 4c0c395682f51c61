#pragma once
/// NotiRW: the toast of the gameplay screen. A message (ShowText) or "+" and a reward amount
/// with its icon (ShowRW) appears at its rest place, rises 650 layout units in 1.5 s of real
/// time and fades to alpha 200/255 over 2 s of game time; when the fade completes the
/// element is hidden and put back to rest. Anyone shows a toast through `instance`, after
/// checking that it is live:
///   if (NotiRW::instance.IsLive()) NotiRW::instance->ShowText("GOOD JOB!");

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace stackrunner {

class NotiRW : public engine::Component {
 public:
  const char* TypeName() const override { return "NotiRW"; }

  /// The toast in use: set when a toast starts (the latest one wins), never cleared.
  static inline engine::InstanceSlot<NotiRW> instance;

  /// Rest local positions, layout units: the amount and its icon side by side 170 apart,
  /// the message where the amount starts.
  static constexpr float kNumRestX = -60.f;
  static constexpr float kIconRestX = 110.f;
  static constexpr float kContentRestX = -60.f;
  /// Rise of a toast, layout units, and its duration in real seconds (quartic ease-out).
  static constexpr float kRise = 650.f;
  static constexpr float kRiseSeconds = 1.5f;
  /// Fade of a toast: end alpha (of 255) and duration in game seconds.
  static constexpr int kFadeAlpha = 200;
  static constexpr float kFadeSeconds = 2.f;

  // --- editor data ---
  /// The amount of a reward toast: "+" and the number.
  engine::Ref<engine::Text> txtNum;
  /// The message of a text toast.
  engine::Ref<engine::Text> txtContent;
  /// The icon of a reward toast.
  engine::Ref<engine::Image> imgRw;
  /// Reward icons (sprite paths) by reward type; type 0 is coins.
  std::vector<std::string> spritesRW;

  /// Shows "+" and `num` in decimal with the icon `spritesRW[type]`.
  void ShowRW(int type, int num);
  /// Shows the message `s`.
  void ShowText(const std::string& s);
  /// Moves the toast's object to the last place among its siblings (drawn over dialogs).
  void SetLastSibling();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<NotiRW>& d);

  void Start() override;

 private:
  /// Puts one element back to rest (opaque white at (restX, 0, 0)), stopping its tweens
  /// without their completion steps.
  static void ToRest(engine::Graphic* element, float restX);
  /// Shows the element and starts its rise and fade from rest.
  static void Rise(engine::Graphic* element, float restX);
};

}  // namespace stackrunner
