// PanelReturnCheckPoint: the revival dialog.
//
// Countdown, every frame while bFilling: timer -= real frame time; ratio = timer / duration;
// the label shows timer rounded half to even (5 at the start, 4 once at most 4.5 s remain);
// the fill shows ratio; at timer <= 0 the panel declines by itself. Real time, so the
// countdown runs out after `duration` seconds whatever the time scale.
// ClickRevival freezes the countdown for good (bFilling false) before asking for the video:
// without a completed video only the decline button leads on.
// Leaving happens once: after Exit neither Lose nor Revival is posted again (a decline pressed
// while a video is still finishing, a countdown frame in the removal delay).

#include "game/ui/panels/PanelReturnCheckPoint.h"

#include <cmath>
#include <string>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/Extension.h"
#include "game/flow/GamePlayController.h"
#include "game/ui/panels/PanelWidgets.h"

namespace stackrunner {

int PanelReturnCheckPoint::RoundHalfToEven(float seconds) {
  const double whole = std::floor(static_cast<double>(seconds));
  const double rest = static_cast<double>(seconds) - whole;
  double rounded = whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) rounded = whole + 1.0;
  return static_cast<int>(rounded);
}

void PanelReturnCheckPoint::Start() {
  panel::Bind(btnRevival, this, &PanelReturnCheckPoint::ClickRevival);
  panel::Bind(btnNoThank, this, &PanelReturnCheckPoint::ClickNoThank);

  panel::ShowObjectOf(btnNoThank, false);
  Extension::StartDelayAction(this, kNoThankDelay, true,
                              [this] { panel::ShowObjectOf(btnNoThank, true); });

  bFilling = true;
  ratio = 1.f;
  timer = duration;
}

void PanelReturnCheckPoint::Update() {
  if (!bFilling) return;
  timer -= engine::Time::UnscaledDeltaTime();
  // A template duration of 0 or less runs out at once instead of dividing by zero.
  ratio = duration > 0.f ? timer / duration : 0.f;
  if (engine::Text* label = txtCoundown.Get()) {
    // Rewritten only when the whole second changes: nothing is made per frame.
    const std::string shown = std::to_string(RoundHalfToEven(timer));
    if (label->text != shown) label->text = shown;
  }
  if (engine::Image* fill = imgCountDown.Get()) fill->fillAmount = ratio;
  if (timer <= 0.f) Decline();
}

void PanelReturnCheckPoint::ClickRevival() {
  if (exiting_) return;
  bFilling = false;
  panel::RequestVideo(this, &PanelReturnCheckPoint::Revival);
}

void PanelReturnCheckPoint::Revival() {
  if (exiting_) return;
  if (GamePlayController::instance.IsLive())
    GamePlayController::instance->loadFromCheckPoint = true;
  EventDispatcherExtension::PostEvent(this, EventID::Revival);
  Exit();
}

void PanelReturnCheckPoint::ClickNoThank() {
  Decline();
}

void PanelReturnCheckPoint::NonRevival() {
  Decline();
}

void PanelReturnCheckPoint::Decline() {
  bFilling = false;
  if (exiting_) return;
  EventDispatcherExtension::PostEvent(this, EventID::Lose);
  Exit();
}

void PanelReturnCheckPoint::Exit() {
  if (exiting_) return;
  exiting_ = true;
  Extension::StartDelayAction(this, kExitDelay, true,
                              [this] { engine::Object::Destroy(GetGameObject()); });
}

void PanelReturnCheckPoint::Describe(engine::TypeDescriptor<PanelReturnCheckPoint>& d) {
  d.Field("btnRevival", &PanelReturnCheckPoint::btnRevival);
  d.Field("btnNoThank", &PanelReturnCheckPoint::btnNoThank);
  d.Field("imgCountDown", &PanelReturnCheckPoint::imgCountDown);
  d.Field("txtCoundown", &PanelReturnCheckPoint::txtCoundown);
  d.Field("ratio", &PanelReturnCheckPoint::ratio);
  d.Field("duration", &PanelReturnCheckPoint::duration).Range(0.0, 600.0);
  d.Field("bFilling", &PanelReturnCheckPoint::bFilling);
  d.Field("timer", &PanelReturnCheckPoint::timer);
}

}  // namespace stackrunner
