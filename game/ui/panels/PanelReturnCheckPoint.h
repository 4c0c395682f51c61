#pragma once
/// PanelReturnCheckPoint: the revival dialog ("UI/PanelReturnCheckPoint"), offered once per
/// run when the runner fails after a checkpoint. A countdown of `duration` real seconds runs;
/// a watched video sets `loadFromCheckPoint` of GamePlayController and posts Revival; declining
/// or letting the countdown run out posts Lose. Either way the panel destroys itself 0.1 s
/// later. The decline button stays hidden for the first 2 s.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Button;
class Image;
class Text;
}  // namespace engine

namespace stackrunner {

class PanelReturnCheckPoint : public engine::Component {
 public:
  const char* TypeName() const override { return "PanelReturnCheckPoint"; }

  /// Real seconds the decline button stays hidden after opening.
  static constexpr float kNoThankDelay = 2.f;
  /// Real seconds between leaving and the panel's removal.
  static constexpr float kExitDelay = 0.1f;

  // --- editor data, in declaration order ---
  engine::Ref<engine::Button> btnRevival;   ///< revive by watching a video
  engine::Ref<engine::Button> btnNoThank;   ///< decline
  engine::Ref<engine::Image> imgCountDown;  ///< countdown fill, 1 full, 0 run out
  engine::Ref<engine::Text> txtCoundown;    ///< remaining whole seconds
  float ratio = 1.f;                        ///< remaining fraction, timer / duration
  float duration = 5.f;                     ///< length of the countdown, real seconds
  bool bFilling = false;                    ///< the countdown is running
  float timer = 0.f;                        ///< remaining real seconds

  /// Handler of btnRevival: freezes the countdown and requests a video whose completion is
  /// Revival.
  void ClickRevival();
  /// Revives the run: loadFromCheckPoint, Revival posted, Exit.
  void Revival();
  /// Handler of btnNoThank: declines (Lose posted, Exit).
  void ClickNoThank();
  /// Declines like ClickNoThank (for a control bound to it).
  void NonRevival();
  /// Destroys the panel's object 0.1 real seconds later; the panel acts no more.
  void Exit();

  /// `seconds` rounded to the nearest whole number, a half to the even neighbour (2.5 -> 2,
  /// 3.5 -> 4), as the countdown label shows it.
  static int RoundHalfToEven(float seconds);

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<PanelReturnCheckPoint>& d);

  /// Opening: bindings, hidden decline button, countdown started.
  void Start() override;
  /// Counts down in real time while bFilling.
  void Update() override;

 private:
  /// Posts Lose and exits, once.
  void Decline();

  bool exiting_ = false;  // Exit ran: no further Lose or Revival from this panel
};

}  // namespace stackrunner
