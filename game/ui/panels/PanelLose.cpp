// PanelLose: the lose dialog.
//
// Upgrade display, with a = "MaxCubeBonus":
//   a <= 9: the marker and the level picture show; both labels read the template's label, a
//           blank and a + 1 (the level the upgrade leads to), rebuilt from the template's
//           text at every refresh;
//   a >= 10: the button is not interactable, its pop-in animation is switched off, the level
//           picture and the marker hide (nothing is available any more) and both labels
//           read "Cube Max Level";
//   always: the level label shows a.
// The label the template wrote is taken when the panel opens, before the first refresh.
// Video-paid steps run only as the completion of a watched video while the panel exists;
// retry and skip leave once (a second call in the frame of the removal is ignored).

#include "game/ui/panels/PanelLose.h"

#include <string>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/KeySave.h"
#include "game/flow/GamePlayController.h"
#include "game/services/AnalyticsService.h"
#include "game/services/KeyEvent.h"
#include "game/services/KeyParam.h"
#include "game/ui/NotiRW.h"
#include "game/ui/panels/PanelWidgets.h"
#include "game/ui/panels/TweenControl.h"

namespace stackrunner {

using engine::Prefs;

void PanelLose::Start() {
  if (SoundManager::instance.IsLive()) SoundManager::instance->PlayLose();
  Vibration::Play(Vibration::Moment::Lose);

  panel::Bind(BtnUpgradeCube, this, &PanelLose::ClickUpgrade);
  panel::Bind(BtnSkip, this, &PanelLose::ClickSkip);
  panel::Bind(BtnReTry, this, &PanelLose::ClickRetry);

  if (const engine::Text* label = txtBtnUpgradeCube.Get()) labelTemplate_ = label->text;
  UpdateUI();

  if (AnalyticsService::instance.IsLive())
    AnalyticsService::instance->LogEventParams(
        KeyEvent::level_fail, KeyParam::level_fail_ingame,
        static_cast<double>(Prefs::GetInt(KeySave::CurrentLevel, 0)));
}

void PanelLose::UpdateUI() {
  const int a = Prefs::GetInt(KeySave::MaxCubeBonus, 0);
  if (a < kMaxUpgradeLevel) {
    panel::Show(imgUpgradeAvaiable, true);
    panel::Show(imgLevelUpgrade, true);
    const std::string label = labelTemplate_ + " " + std::to_string(a + 1);
    panel::SetText(txtBtnUpgradeCube, label);
    panel::SetText(txtBtnUpgradeCube1, label);
  } else {
    if (engine::Button* b = BtnUpgradeCube.Get()) b->interactable = false;
    StopUpgradeAnimation();
    panel::Show(imgLevelUpgrade, false);
    panel::Show(imgUpgradeAvaiable, false);
    panel::SetText(txtBtnUpgradeCube, kTextMaxLevel);
    panel::SetText(txtBtnUpgradeCube1, kTextMaxLevel);
  }
  panel::SetText(txtLevelMax, std::to_string(a));
}

void PanelLose::StopUpgradeAnimation() {
  engine::Button* button = BtnUpgradeCube.Get();
  if (button == nullptr) return;
  engine::GameObject* object = button->GetGameObject();
  for (TweenControl* tween : object->GetComponents<TweenControl>()) tween->SetEnabled(false);
  // Jump what is running to its end: a pop-in's completion starts its growth, so finish
  // until nothing is left (a handful of rounds at most).
  for (int round = 0; round < 4 && engine::Tween::Kill(object, true) > 0; ++round) {
  }
}

void PanelLose::ClickUpgrade() {
  panel::RequestVideo(this, &PanelLose::UpgradeCube);
}

void PanelLose::UpgradeCube() {
  const int a = Prefs::GetInt(KeySave::MaxCubeBonus, 0);
  if (a >= kMaxUpgradeLevel) return;  // a late second video: the upgrade stops at 10
  Prefs::SetInt(KeySave::MaxCubeBonus, a + 1);
  Prefs::Save();
  if (NotiRW::instance.IsLive()) NotiRW::instance->ShowText(kTextUpgraded);
  UpdateUI();
}

void PanelLose::ClickSkip() {
  panel::RequestVideo(this, &PanelLose::Skip);
}

void PanelLose::Skip() {
  if (IsDestroying()) return;
  if (GamePlayController::instance.IsLive()) GamePlayController::instance->NextLevel();
  EventDispatcherExtension::PostEvent(this, EventID::BackHome);
  ClosePanel();
}

void PanelLose::ClickRetry() {
  if (IsDestroying()) return;
  EventDispatcherExtension::PostEvent(this, EventID::RePlay);
  ClosePanel();
}

void PanelLose::ClosePanel() {
  engine::Object::Destroy(GetGameObject());
}

void PanelLose::Describe(engine::TypeDescriptor<PanelLose>& d) {
  d.Field("BtnUpgradeCube", &PanelLose::BtnUpgradeCube);
  d.Field("BtnSkip", &PanelLose::BtnSkip);
  d.Field("BtnReTry", &PanelLose::BtnReTry);
  d.Field("txtBtnUpgradeCube", &PanelLose::txtBtnUpgradeCube);
  d.Field("txtBtnUpgradeCube1", &PanelLose::txtBtnUpgradeCube1);
  d.Field("txtLevelMax", &PanelLose::txtLevelMax);
  d.Field("imgUpgradeAvaiable", &PanelLose::imgUpgradeAvaiable);
  d.Field("imgLevelUpgrade", &PanelLose::imgLevelUpgrade);
}

}  // namespace stackrunner
