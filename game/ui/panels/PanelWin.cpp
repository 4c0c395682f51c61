// PanelWin: the win dialog.
//
// Opening (Start, before the panel's first frame):
//   1. win sound; 2. bind BtnGetX3, BtnNoThank, btnGetCube; 3. hide BtnNoThank for 2 real
//   seconds; 4. SetXreward: "Gold" += x * Coin at once, saved, UpdateCoin posted;
//   5. PlayLoadCube; 6. "level_ui"/"level_pass_ui" = CurrentLevelUI, then
//   "level_pass"/"level_pass_ingame" = CurrentLevel (the level just won: it only advances
//   when the panel is left).
// Skin bar: curIndexSkin is the first index not owned after index 0 was looked at (the walk
// only replaces a 0, so with skin 0 owned it is the lowest skin not owned). mark = 100 when
// the saved progress p > 99, else min(p + 25, 100). Each step waits 0.05 s of game time, then
// shows q = min(p + 1, 100); below mark it starts the next step, at mark it saves
// "CurPercentLoadSkin" = mark and, for a full bar, offers the skin 0.3 real seconds later.
// Closing the panel while the bar runs saves nothing for this win.
// Video-paid steps (SetX3, GetSkin) run only as the completion of a watched video, and only
// while the panel still exists. Leaving (ClickNoThank) happens once: a second call in the
// frame the panel is destroyed (the button and the delayed leave after the bonus) is ignored.

#include "game/ui/panels/PanelWin.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/Extension.h"
#include "game/core/GoldManager.h"
#include "game/core/KeySave.h"
#include "game/flow/GamePlayController.h"
#include "game/services/AnalyticsService.h"
#include "game/services/KeyEvent.h"
#include "game/services/KeyParam.h"
#include "game/ui/NotiRW.h"
#include "game/ui/panels/PanelWidgets.h"
#include "game/ui/panels/SkinOwnership.h"

namespace stackrunner {
namespace {

// Shows `sprite` on `image` at the sprite's native size. Without a renderer (headless) sizes
// are unknown: the template's size is kept, silently.
void ShowAtNativeSize(engine::Image* image, const std::string& sprite) {
  image->sprite = sprite;
  if (engine::SpriteTable::Find(sprite) != nullptr) image->SetNativeSize();
}

// A reward's coins, stopping at the top of int (the store then caps the balance).
int Product(int a, int b) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{a} * b, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

}  // namespace

using engine::Prefs;

void PanelWin::Start() {
  if (SoundManager::instance.IsLive()) SoundManager::instance->PlayWin();
  Vibration::Play(Vibration::Moment::Win);

  panel::Bind(BtnGetX3, this, &PanelWin::ClickGetX3);
  panel::Bind(BtnNoThank, this, &PanelWin::ClickNoThank);
  panel::Bind(btnGetCube, this, &PanelWin::GetSkinClick);

  panel::ShowObjectOf(BtnNoThank, false);
  Extension::StartDelayAction(this, kNoThankDelay, true,
                              [this] { panel::ShowObjectOf(BtnNoThank, true); });

  SetXreward();
  PlayLoadCube();

  if (AnalyticsService::instance.IsLive()) {
    AnalyticsService::instance->LogEventParams(
        KeyEvent::level_ui, KeyParam::level_pass_ui,
        static_cast<double>(Prefs::GetInt(KeySave::CurrentLevelUI, 0)));
    AnalyticsService::instance->LogEventParams(
        KeyEvent::level_pass, KeyParam::level_pass_ingame,
        static_cast<double>(Prefs::GetInt(KeySave::CurrentLevel, 0)));
  }
}

void PanelWin::SetXreward() {
  const GamePlayController* controller = GamePlayController::instance.Get();
  x = controller != nullptr ? controller->Xnumber : 0;
  panel::SetText(txtXnumber, "X" + std::to_string(x));
  Coin = controller != nullptr ? controller->coinsHasGot : 0;
  panel::SetText(txtCoinNum, std::to_string(Coin));
  panel::SetText(txtCoinX, std::to_string(Coin) + kCoinXSuffix);

  c = CreditGold(Product(x, Coin));
}

int PanelWin::CreditGold(int coins) {
  const int balance = GoldManager::AddGold(coins);  // saved at once
  EventDispatcherExtension::PostEvent(this, EventID::UpdateCoin);
  return balance;
}

void PanelWin::ClickGetX3() {
  panel::RequestVideo(this, &PanelWin::SetX3);
}

void PanelWin::SetX3() {
  const int bonus = Product(kBonusFactor, Coin);
  CreditGold(bonus);
  if (NotiRW::instance.IsLive()) NotiRW::instance->ShowRW(0, bonus);
  panel::Show(CoinEffect, true);
  if (engine::Button* b = BtnGetX3.Get()) b->interactable = false;
  Extension::StartDelayAction(this, kLeaveAfterBonus, true, [this] { ClickNoThank(); });
}

void PanelWin::ClickNoThank() {
  if (IsDestroying()) return;  // already left
  if (GamePlayController::instance.IsLive()) GamePlayController::instance->NextLevel();
  EventDispatcherExtension::PostEvent(this, EventID::BackHome);
  ClosePanel();
}

void PanelWin::PlayLoadCube() {
  const std::vector<int32_t> owned = SkinOwnership::Read();
  bool allOwned = true;
  for (size_t i = 0; i < owned.size(); ++i) {
    if (owned[i] == 1) continue;
    allOwned = false;
    if (curIndexSkin == 0) curIndexSkin = static_cast<int>(i);
  }

  if (allOwned) {
    panel::Show(GLoadCube, false);
    panel::Show(GGetCube, true);
    panel::ShowObjectOf(btnGetCube, false);
    panel::Show(txtComingsoon, true);
    if (engine::Image* preview = imgCubePreview.Get()) ShowAtNativeSize(preview, spriteComingSoon);
    return;
  }

  const int p = Prefs::GetInt(KeySave::CurPercentLoadSkin, 0);
  mark = p > 99 ? 100 : std::min(p + kBarPointsPerWin, 100);
  _PlayLoadCube(curIndexSkin, p);
}

void PanelWin::_PlayLoadCube(int index, int curPercent) {
  StartRoutine(BarStep(index, curPercent), "PlayLoadCube");
}

engine::Routine PanelWin::BarStep(int index, int curPercent) {
  co_await engine::WaitForSeconds(kBarStepSeconds);
  const int q = std::min(curPercent + 1, 100);
  panel::SetText(txtLoadPercent, std::to_string(q) + "%");
  if (engine::Image* bar = imgLoadPercent.Get()) bar->fillAmount = static_cast<float>(q) / 100.f;
  if (q < mark) {
    _PlayLoadCube(index, q);
    co_return;
  }
  Prefs::SetInt(KeySave::CurPercentLoadSkin, mark);
  Prefs::Save();
  if (mark >= 100)
    Extension::StartDelayAction(this, kOfferDelay, true, [this, index] { LoadRandomCube(index); });
}

void PanelWin::LoadRandomCube(int index) {
  panel::Show(GLoadCube, false);
  panel::Show(GGetCube, true);
  panel::Show(txtComingsoon, false);
  if (engine::Image* preview = imgCubePreview.Get()) {
    if (index >= 0 && static_cast<size_t>(index) < spritesSkin.size()) {
      ShowAtNativeSize(preview, spritesSkin[index]);
    } else {
      engine::Log::Error("PanelWin: [" + GetGameObject()->Name() + "] spritesSkin has no entry " +
                         std::to_string(index) + ", keeping the preview picture");
    }
  }
}

void PanelWin::GetSkinClick() {
  panel::RequestVideo(this, &PanelWin::GetSkin);
}

void PanelWin::GetSkin() {
  SkinOwnership::Own(curIndexSkin);
  Prefs::SetInt(KeySave::CurPercentLoadSkin, 0);
  Prefs::Save();
  panel::ShowObjectOf(btnGetCube, false);
  panel::Show(txtComingsoon, true);
  if (engine::GameObject* notice = txtComingsoon.Get()) {
    if (auto* text = notice->GetComponentInChildren<engine::Text>(true)) text->text = kTextReceived;
  }
  if (NotiRW::instance.IsLive()) NotiRW::instance->ShowText(kTextNewSkin);
}

void PanelWin::ClosePanel() {
  engine::Object::Destroy(GetGameObject());
}

void PanelWin::Describe(engine::TypeDescriptor<PanelWin>& d) {
  d.Field("BtnGetX3", &PanelWin::BtnGetX3);
  d.Field("BtnNoThank", &PanelWin::BtnNoThank);
  d.Field("txtCoinNum", &PanelWin::txtCoinNum);
  d.Field("txtCoinX", &PanelWin::txtCoinX);
  d.Field("txtXnumber", &PanelWin::txtXnumber);
  d.Field("x", &PanelWin::x);
  d.Field("Coin", &PanelWin::Coin);
  d.Field("c", &PanelWin::c);
  d.Field("CoinEffect", &PanelWin::CoinEffect);
  d.Field("GLoadCube", &PanelWin::GLoadCube);
  d.Field("GGetCube", &PanelWin::GGetCube);
  d.Field("txtLoadPercent", &PanelWin::txtLoadPercent);
  d.Field("imgLoadPercent", &PanelWin::imgLoadPercent);
  d.Field("imgCubePreview", &PanelWin::imgCubePreview);
  d.Field("btnGetCube", &PanelWin::btnGetCube);
  d.Field("txtComingsoon", &PanelWin::txtComingsoon);
  d.Field("spritesSkin", &PanelWin::spritesSkin);
  d.Field("spriteComingSoon", &PanelWin::spriteComingSoon);
  d.Field("curIndexSkin", &PanelWin::curIndexSkin);
  d.Field("mark", &PanelWin::mark);
}

}  // namespace stackrunner
