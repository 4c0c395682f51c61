/// UIGamePlay: the gameplay screen.
///
/// Creation (Awake, once per gameplay scene): an empty checkpoint list of its own, the seven
/// buttons wired, the fourteen bus listeners registered, the per-run allowances refilled
/// from their maxima and saved, then SetUIStt, UpdateCoin and CheckTut. It chooses no layout:
/// the scene starts with the home layout shown.
///
/// Listeners hold a weak reference to the screen and do nothing once it is gone, so a bus
/// that outlives the screen (tests, a scene being torn down) never calls into a dead one.
/// The ChangeUI listener reads its bool parameter before anything else; a post without one
/// throws out of the listener, and the bus logs it and drops that listener.
///
/// Road bar: x(d) = min(d / totalLenght * 700 - 350, 350). Until the first map information
/// the path length is unknown (0): the bar is then drawn empty with the marker at the start,
/// so nothing divides by zero. The map's checkpoint list is taken as a copy: the map does not
/// change it once it has posted its information, and the copy stays readable after the map
/// is destroyed by a rebuild. Checkpoints beyond the flag widgets get no flag (a warning names
/// the counts once per map).
///
/// Rebuilds (BackHome, RePlay, ReVival): the cover shows, the map is destroyed at once and
/// loaded again 0.1 s of real time later, when the cover hides, the Win listener is
/// registered again (the finish line drops every Win listener when it goes), and a full
/// refresh follows 0.15 s later; BackHome also shows the home layout at the reload. Before
/// registering Win again the screen removes its own earlier Win listener if it is still
/// there, so a map without a finish line cannot make a win open two panels.
///
/// Tutorials: the event shows the taught button and, 1 s of real time later, freezes the
/// game under the overlay. If the button was pressed during that second the tutorial is
/// already done, and then the overlay is not shown and the game not frozen: nothing would
/// close them any more.
///
/// Every wait is a delayed action in real time hosted by the screen, so waits run while a
/// dialog or a tutorial holds the time scale at 0. Every saved write is followed by a save.

#include "game/ui/UIGamePlay.h"

#include <algorithm>
#include <any>
#include <string>

#include "engine/content/Resources.h"
#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/Extension.h"
#include "game/core/KeySave.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/ImageCheckPoint.h"
#include "game/ui/NotiRW.h"
#include "game/ui/panels/PanelPause.h"

namespace stackrunner {

namespace {

using engine::Prefs;

constexpr float kCoinPulseScale = 1.2f;
constexpr float kCoinPulseSeconds = 0.1f;

int Key(const std::string& key) {
  return Prefs::GetInt(key, 0);
}

void SetKey(const std::string& key, int value) {
  Prefs::SetInt(key, value);
  Prefs::Save();
}

void SetText(const engine::Ref<engine::Text>& text, int value) {
  if (engine::Text* t = text.Get()) t->text = std::to_string(value);
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
  if (engine::GameObject* o = object.Get()) o->SetActive(show);
}

template <class C>
void Show(const engine::Ref<C>& component, bool show) {
  if (C* c = component.Get()) c->GetGameObject()->SetActive(show);
}

GamePlayController* Controller() {
  return GamePlayController::instance.Get();
}

/// Closes a pause dialog still open when the run ends (paused in the very frame the runner
/// met a wall, or the finish): a result dialog over it would stand over its buttons and,
/// opened at time scale 0, never finish opening, leaving no way out.
void ClosePause(engine::GameObject& screen) {
  for (PanelPause* pause : screen.GetComponentsInChildren<PanelPause>()) pause->Continue();
}

void Toast(const char* text) {
  if (NotiRW* toast = NotiRW::instance.Get()) toast->ShowText(text);
}

// Wires a button's click to an operation of the screen; the listener goes with the screen.
void Wire(const engine::Ref<engine::Button>& button, UIGamePlay* screen, void (UIGamePlay::*op)()) {
  if (engine::Button* b = button.Get())
    b->onClick.AddListener(screen, [screen, op] { (screen->*op)(); });
}

// A bus listener that runs an operation of the screen while the screen lives.
Listener Bind(UIGamePlay* screen, void (UIGamePlay::*op)()) {
  engine::Ref<UIGamePlay> self(screen);
  return [self, op](engine::Component*, const std::any&) {
    if (UIGamePlay* s = self.Get()) (s->*op)();
  };
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation, listeners, counters

void UIGamePlay::Awake() {
  checkPointLenght.clear();
  Wire(btnAddCube, this, &UIGamePlay::AddCube);
  Wire(btnShootBall, this, &UIGamePlay::ShootBall);
  Wire(btnPause, this, &UIGamePlay::ShowPause);
  Wire(BtnSetting, this, &UIGamePlay::ShowSetting);
  Wire(BtnIncreaseCube, this, &UIGamePlay::IncreaseCubeClick);
  Wire(BtnIncreaseBall, this, &UIGamePlay::IncreaseBallClick);
  Wire(BtnChooseCube, this, &UIGamePlay::ShowChooseSkin);
  RegisterEvent();
  RefillAllowances();
  SetUIStt();
  UpdateCoin();
  CheckTut();
}

void UIGamePlay::RegisterEvent() {
  auto on = [this](EventID id, Listener listener) {
    EventDispatcherExtension::RegisterListener(this, id, std::move(listener));
  };
  on(EventID::Lose, Bind(this, &UIGamePlay::ShowLose));
  RegisterWin();
  on(EventID::UpdateInfoMap, Bind(this, &UIGamePlay::UpdateInfoMap));
  on(EventID::RePlay, Bind(this, &UIGamePlay::RePlay));
  on(EventID::BackHome, Bind(this, &UIGamePlay::BackHome));
  on(EventID::Revival, Bind(this, &UIGamePlay::ReVival));
  on(EventID::ShowRevival, Bind(this, &UIGamePlay::ShowRevival));
  engine::Ref<UIGamePlay> self(this);
  on(EventID::ChangeUI, [self](engine::Component*, const std::any& param) {
    const bool isPlaying = std::any_cast<bool>(param);  // throws without a bool: the bus logs
    if (UIGamePlay* s = self.Get()) s->ChangeUI(isPlaying);
  });
  on(EventID::CheckPoint, Bind(this, &UIGamePlay::SetUIStt));
  on(EventID::UpdateUIGamePlay, Bind(this, &UIGamePlay::SetUIStt));
  on(EventID::UpdateCoin, Bind(this, &UIGamePlay::UpdateCoin));
  on(EventID::ShowRate, Bind(this, &UIGamePlay::ShowRate));
  on(EventID::ShowTutAddcube, Bind(this, &UIGamePlay::ShowTutAddCube));
  on(EventID::ShowTutShootBall, Bind(this, &UIGamePlay::ShowTutShootBall));
}

void UIGamePlay::RegisterWin() {
  if (winListener_) EventDispatcher::Instance()->RemoveListener(EventID::Win, winListener_);
  winListener_ = Bind(this, &UIGamePlay::ShowWin);
  EventDispatcherExtension::RegisterListener(this, EventID::Win, winListener_);
}

void UIGamePlay::RefillAllowances() {
  Prefs::SetInt(KeySave::CubeBonus, Key(KeySave::MaxCubeBonus));
  Prefs::SetInt(KeySave::BallNum, Key(KeySave::MaxBallNum));
  Prefs::Save();
}

void UIGamePlay::SetUIStt() {
  const int maxCubes = Key(KeySave::MaxCubeBonus);
  if (engine::Button* upgrade = BtnIncreaseCube.Get())
    upgrade->interactable = maxCubes < kMaxCubeBonusCap;
  const int cubes = Key(KeySave::CubeBonus);
  SetText(txtCubeNum1, cubes);
  SetText(txtCubeNum, cubes);
  SetText(txtCubeNum2, maxCubes);
  const int balls = Key(KeySave::BallNum);
  SetText(txtBallNum, balls);
  Show(imgVideoBall, balls <= 0);
  Show(txtBallNum, balls > 0);
  SetText(txtBallNum1, Key(KeySave::MaxBallNum));
  SetText(txtCoins, Key(KeySave::Gold));
  for (size_t i = 0; i < cubeUIs.size(); ++i) Show(cubeUIs[i], static_cast<int>(i) < cubes);
  LayoutFlags();
  SetText(txtLevel, Key(KeySave::CurrentLevelUI));
  // The name of the map in the scene, under "LEVEL N"; empty between maps or when the map
  // has none.
  if (engine::Text* name = txtLevelName.Get()) {
    const GamePlayController* controller = Controller();
    const MapManager* map = controller != nullptr ? controller->currentMapManager.Get() : nullptr;
    name->text = map != nullptr ? map->levelName : std::string();
  }
  SetUIProcess();
}

void UIGamePlay::ChangeUI(bool isPlaying) {
  Show(UIPlay, isPlaying);
  Show(UIBeforePlay, !isPlaying);
  CheckTut();
}

void UIGamePlay::CheckTut() {
  Show(btnAddCube, !(Key(KeySave::CurrentLevel) == 1 && Key(KeySave::IsTutAddCube) <= 0));
  Show(btnShootBall, Key(KeySave::CurrentLevelUI) > 2 || Key(KeySave::IsTutShootBall) > 0);
}

void UIGamePlay::UpdateCoin() {
  SetText(txtCoins, Key(KeySave::Gold));
  engine::GameObject* background = ImgBgCoin.Get();
  // A pulse is decoration: none while the counter is not on screen.
  if (background == nullptr || !background->ActiveInHierarchy()) return;
  engine::Ref<engine::GameObject> ref(background);
  engine::Tween::Scale(background->GetTransform(), kCoinPulseScale, kCoinPulseSeconds)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(true)
      .OnComplete([ref] {
        if (engine::GameObject* b = ref.Get()) b->GetTransform()->SetLocalScale(glm::vec3(1.f));
      });
}

void UIGamePlay::Update() {
  const GamePlayController* controller = Controller();
  if (controller == nullptr || controller->currentLenght <= 0.f) return;
  // Draws last frame's distance, then takes the new one: the bar trails by a frame.
  SetUIProcess();
  currentLenght = controller->currentLenght;
}

// ---------------------------------------------------------------------------------------
// Road progress

float UIGamePlay::RoadX(float d) const {
  if (totalLenght <= 0.f) return -kRoadHalfWidth;
  return std::min(d / totalLenght * (2.f * kRoadHalfWidth) - kRoadHalfWidth, kRoadHalfWidth);
}

void UIGamePlay::UpdateInfoMap() {
  const GamePlayController* controller = Controller();
  const MapManager* map = controller != nullptr ? controller->currentMapManager.Get() : nullptr;
  if (map != nullptr) {
    totalLenght = map->totalLenght;
    checkPointLenght = map->checkPointLenght;
    if (checkPointLenght.size() > CheckPointFlag.size()) {
      engine::Log::Warning("UIGamePlay: [" + map->GetGameObject()->Name() + "] " +
                           std::to_string(checkPointLenght.size()) + " checkpoints but " +
                           std::to_string(CheckPointFlag.size()) +
                           " flags on the road bar, the extra checkpoints get no flag");
    }
  }
  SetUIStt();
}

void UIGamePlay::SetUIProcess() {
  if (engine::Image* fill = imgFillRoad.Get())
    fill->fillAmount = totalLenght > 0.f ? currentLenght / totalLenght : 0.f;
  if (engine::RectTransform* marker = ImgTriangle.Get()) {
    const glm::vec2 at = marker->AnchoredPosition();
    marker->SetAnchoredPosition(glm::vec2(RoadX(currentLenght), at.y));
  }
}

void UIGamePlay::LayoutFlags() {
  if (checkPointLenght.empty()) {
    for (const engine::Ref<ImageCheckPoint>& flag : CheckPointFlag) {
      if (ImageCheckPoint* f = flag.Get()) {
        f->OnOffRedFlag(false);
        f->GetGameObject()->SetActive(false);
      }
    }
    return;
  }
  const size_t placed = std::min(checkPointLenght.size(), CheckPointFlag.size());
  for (size_t j = 0; j < placed; ++j) {
    ImageCheckPoint* flag = CheckPointFlag[j].Get();
    if (flag == nullptr) continue;
    flag->GetGameObject()->SetActive(true);
    if (auto* rect = flag->GetGameObject()->GetComponent<engine::RectTransform>()) {
      const glm::vec2 at = rect->AnchoredPosition();
      rect->SetAnchoredPosition(glm::vec2(RoadX(checkPointLenght[j]), at.y));
    }
    if (const GamePlayController* controller = Controller())
      currentLenght = controller->currentLenght;
    flag->OnOffRedFlag(checkPointLenght[j] <= currentLenght + kFlagReach);
  }
}

// ---------------------------------------------------------------------------------------
// Run transitions and dialogs

bool UIGamePlay::TearDownRun() {
  GamePlayController* controller = Controller();
  if (controller == nullptr) return false;
  Show(ImageWait, true);
  controller->DestroyMap();
  controller->ResetData();
  RefillAllowances();
  return true;
}

void UIGamePlay::ScheduleReload(bool home) {
  Extension::StartDelayAction(this, kRebuildDelay, true, [this, home] {
    if (GamePlayController* controller = Controller()) {
      controller->LoadCurrentLevel();
      if (controller->loadFromCheckPoint) ShowRestoredDistance(*controller);
    }
    Show(ImageWait, false);
    RegisterWin();
    Extension::StartDelayAction(this, kRefreshAfterRebuild, true, [this] { SetUIStt(); });
    if (home) ChangeUI(false);
  });
}

void UIGamePlay::ShowRestoredDistance(GamePlayController& controller) {
  // The revived run goes on from the flag: the bar shows the flag's distance from the first
  // frame back, not the distance of the failure until the runner has moved.
  controller.currentLenght = controller.checkPointLenght;
  currentLenght = controller.currentLenght;
  SetUIProcess();
}

void UIGamePlay::BackHome() {
  if (!TearDownRun()) return;
  ScheduleReload(true);
}

void UIGamePlay::RePlay() {
  if (!TearDownRun()) return;
  ScheduleReload(false);
}

void UIGamePlay::ReVival() {
  GamePlayController* controller = Controller();
  if (controller == nullptr) return;
  Show(ImageWait, true);
  controller->DestroyMap();
  controller->canAddCube = true;
  ScheduleReload(false);
}

engine::GameObject* UIGamePlay::OpenPanel(const char* path) {
  engine::GameObject* panel = engine::Resources::Instantiate(path, GetTransform());
  if (panel != nullptr) panel->GetTransform()->SetAsLastSibling();
  return panel;
}

void UIGamePlay::ShowLose() {
  ClosePause(*GetGameObject());
  OpenPanel(kPanelLose);
}

void UIGamePlay::ShowWin() {
  ClosePause(*GetGameObject());
  OpenPanel(kPanelWin);
}

void UIGamePlay::ShowRevival() {
  if (GamePlayController* controller = Controller()) {
    controller->isShowRevival = true;
    controller->loadFromCheckPoint = false;
  }
  ClosePause(*GetGameObject());
  OpenPanel(kPanelRevival);
}

void UIGamePlay::ShowPause() {
  // A tutorial freeze is left only by its taught button: a pause dialog over it would set
  // the time scale back to 1 on Continue with the overlay still up.
  if (TutorialShowing(nullptr)) return;
  OpenPanel(kPanelPause);
}

void UIGamePlay::ShowSetting() {
  OpenPanel(kPanelSetting);
}

void UIGamePlay::ShowRate() {
  OpenPanel(kPanelRate);
}

void UIGamePlay::ShowChooseSkin() {
  OpenPanel(kPanelSkin);
}

// ---------------------------------------------------------------------------------------
// In-run buttons, upgrades, tutorials

bool UIGamePlay::TutorialShowing(const engine::Button* taught) const {
  const auto up = [](const engine::Ref<engine::GameObject>& overlay) {
    const engine::GameObject* o = overlay.Get();
    return o != nullptr && o->ActiveSelf();
  };
  if (up(TutGameObject) && taught != btnAddCube.Get()) return true;
  return up(tutShootBall) && taught != btnShootBall.Get();
}

void UIGamePlay::AddCube() {
  if (TutorialShowing(btnAddCube.Get())) return;
  const GamePlayController* controller = Controller();
  const int cubes = Key(KeySave::CubeBonus);
  if (controller != nullptr && cubes > 0 && !controller->isFinished && controller->canAddCube) {
    SetKey(KeySave::CubeBonus, cubes - 1);
    EventDispatcherExtension::PostEvent(this, EventID::AddCube);
    SetUIStt();
  }
  if (Key(KeySave::CurrentLevel) == 2 && Key(KeySave::IsTutAddCube) <= 0) {
    engine::Time::SetTimeScale(1.f);
    CloseTutAddCube();
  }
}

void UIGamePlay::ShootBall() {
  if (TutorialShowing(btnShootBall.Get())) return;
  const GamePlayController* controller = Controller();
  if (controller != nullptr && !controller->isFinished && controller->canAddCube) {
    const int balls = Key(KeySave::BallNum);
    if (balls <= 0) {
      WatchVideoToShootBall();
    } else {
      SetKey(KeySave::BallNum, balls - 1);
      EventDispatcherExtension::PostEvent(this, EventID::ShootBall);
      SetUIStt();
    }
  }
  if (Key(KeySave::CurrentLevel) == 3 && Key(KeySave::IsTutShootBall) <= 0) {
    engine::Time::SetTimeScale(1.f);
    CloseTutShootBall();
  }
}

void UIGamePlay::WatchVideoToShootBall() {
  engine::Ref<UIGamePlay> self(this);
  if (AdsManager* ads = AdsManager::instance.Get()) {
    ads->ShowRewardBasedVideo([self] {
      if (UIGamePlay* s = self.Get()) s->CallBackVideoToShootBall();
    });
  }
}

void UIGamePlay::CallBackVideoToShootBall() {
  SetKey(KeySave::BallNum, Key(KeySave::BallNum) + 1);
  Extension::StartDelayAction(this, kAfterVideoDelay, true, [this] {
    SetUIStt();
    ShootBall();
  });
}

void UIGamePlay::IncreaseCubeClick() {
  engine::Ref<UIGamePlay> self(this);
  if (AdsManager* ads = AdsManager::instance.Get()) {
    ads->ShowRewardBasedVideo([self] {
      if (UIGamePlay* s = self.Get()) s->IncreaseCube();
    });
  }
}

void UIGamePlay::IncreaseCube() {
  const int raised = std::min(Key(KeySave::MaxCubeBonus) + 1, kMaxCubeBonusCap);
  Prefs::SetInt(KeySave::MaxCubeBonus, raised);
  Prefs::SetInt(KeySave::CubeBonus, raised);
  Prefs::Save();
  Toast(kTextUpgradeCube);
  Extension::StartDelayAction(this, kAfterVideoDelay, true, [this] { SetUIStt(); });
}

void UIGamePlay::IncreaseBallClick() {
  engine::Ref<UIGamePlay> self(this);
  if (AdsManager* ads = AdsManager::instance.Get()) {
    ads->ShowRewardBasedVideo([self] {
      if (UIGamePlay* s = self.Get()) s->IncreaseBall();
    });
  }
}

void UIGamePlay::IncreaseBall() {
  const int raised = Key(KeySave::MaxBallNum) + 1;
  Prefs::SetInt(KeySave::MaxBallNum, raised);
  Prefs::SetInt(KeySave::BallNum, raised);
  Prefs::Save();
  Toast(kTextUpgradeBall);
  Extension::StartDelayAction(this, kAfterVideoDelay, true, [this] { SetUIStt(); });
}

void UIGamePlay::ShowTutAddCube() {
  if (Key(KeySave::IsTutAddCube) > 0) return;
  Show(btnAddCube, true);
  Extension::StartDelayAction(this, kTutorialDelay, true, [this] {
    if (Key(KeySave::IsTutAddCube) > 0) return;  // pressed during the wait: already done
    engine::Time::SetTimeScale(0.f);
    Show(TutGameObject, true);
    Show(TutMask, true);
    if (engine::GameObject* mask = _SpriteMask.Get(); mask != nullptr && btnAddCube.IsLive())
      mask->GetTransform()->SetPosition(btnAddCube->GetTransform()->Position());
  });
}

void UIGamePlay::CloseTutAddCube() {
  Show(TutGameObject, false);
  Show(TutMask, false);
  Toast(kTextGoodJob);
  SetKey(KeySave::IsTutAddCube, 1);
}

void UIGamePlay::ShowTutShootBall() {
  if (Key(KeySave::IsTutShootBall) > 0) return;
  Show(btnShootBall, true);
  Extension::StartDelayAction(this, kTutorialDelay, true, [this] {
    if (Key(KeySave::IsTutShootBall) > 0) return;  // pressed during the wait: already done
    engine::Time::SetTimeScale(0.f);
    Show(tutShootBall, true);
    Show(TutMask, true);
    if (engine::GameObject* mask = _SpriteMask.Get(); mask != nullptr && btnShootBall.IsLive())
      mask->GetTransform()->SetPosition(btnShootBall->GetTransform()->Position());
  });
}

void UIGamePlay::CloseTutShootBall() {
  Show(tutShootBall, false);
  Show(TutMask, false);
  Toast(kTextGoodJob);
  SetKey(KeySave::IsTutShootBall, 1);
}

// ---------------------------------------------------------------------------------------

void UIGamePlay::Describe(engine::TypeDescriptor<UIGamePlay>& d) {
  d.Field("btnAddCube", &UIGamePlay::btnAddCube).Required();
  d.Field("btnShootBall", &UIGamePlay::btnShootBall).Required();
  d.Field("txtCubeNum", &UIGamePlay::txtCubeNum);
  d.Field("txtCubeNum1", &UIGamePlay::txtCubeNum1);
  d.Field("txtCubeNum2", &UIGamePlay::txtCubeNum2);
  d.Field("txtBallNum", &UIGamePlay::txtBallNum);
  d.Field("txtBallNum1", &UIGamePlay::txtBallNum1);
  d.Field("txtLevel", &UIGamePlay::txtLevel);
  d.Field("txtLevelName", &UIGamePlay::txtLevelName);
  d.Field("txtCoins", &UIGamePlay::txtCoins);
  d.Field("imgFillRoad", &UIGamePlay::imgFillRoad).Required();
  d.Field("cubeUIs", &UIGamePlay::cubeUIs).Required();
  d.Field("CheckPointFlag", &UIGamePlay::CheckPointFlag).Required();
  d.Field("ImgTriangle", &UIGamePlay::ImgTriangle).Required();
  d.Field("currentLenght", &UIGamePlay::currentLenght);
  d.Field("totalLenght", &UIGamePlay::totalLenght).Range(0.0, 1e7);
  d.Field("checkPointLenght", &UIGamePlay::checkPointLenght);
  d.Field("btnPause", &UIGamePlay::btnPause);
  d.Field("UIPlay", &UIGamePlay::UIPlay).Required();
  d.Field("UIBeforePlay", &UIGamePlay::UIBeforePlay).Required();
  d.Field("BtnSetting", &UIGamePlay::BtnSetting);
  d.Field("BtnBall", &UIGamePlay::BtnBall);
  d.Field("BtnChooseCube", &UIGamePlay::BtnChooseCube);
  d.Field("BtnSkin", &UIGamePlay::BtnSkin);
  d.Field("BtnIncreaseCube", &UIGamePlay::BtnIncreaseCube);
  d.Field("BtnIncreaseBall", &UIGamePlay::BtnIncreaseBall);
  d.Field("ImgBgCoin", &UIGamePlay::ImgBgCoin);
  d.Field("TutGameObject", &UIGamePlay::TutGameObject).Required();
  d.Field("TutMask", &UIGamePlay::TutMask);
  d.Field("_SpriteMask", &UIGamePlay::_SpriteMask);
  d.Field("tutShootBall", &UIGamePlay::tutShootBall).Required();
  d.Field("ImageWait", &UIGamePlay::ImageWait).Required();
  d.Field("imgVideoBall", &UIGamePlay::imgVideoBall);
  d.Field("Hand", &UIGamePlay::Hand);
}

}  // namespace stackrunner
