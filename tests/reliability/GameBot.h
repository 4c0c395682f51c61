#pragma once
// GameBot: plays the shipped game the way a person does, through the screen's buttons, the
// dialogs' buttons and the steering axis, for the soak test and the save-kill player.
//
// Requirements: every kind of run the game has comes up over a few dozen runs (wins, losses,
// revivals accepted and declined, retries, skipped levels, pauses, skin choices and the
// settings, rate and skin dialogs); the bot never calls past the interface into the runner or
// the level controller; it never gets stuck (every wait has a limit and reports what it waited
// for); it is deterministic for a seed.
//
// Assumptions: the headless game (tools/HeadlessGame) runs the shipped "GamePlay" scene with
// its service stand-ins (rewarded videos granted). Frames are `dt` seconds of game time; waits
// count frames, never the wall clock. Buttons are pressed like a finger does: pointer down and
// up at the button's screen point, through the pointer router, so whatever covers a button
// (a dialog, a wait cover) takes the press instead.
//
// A run: at home the bot may open settings (and from there the rate dialog) or the skin shop
// (and press a skin, which chooses an owned one or unlocks one by video), or buy an upgrade by
// video; then it nudges the joystick to start and steers with a random walk, pressing add-cube
// and shoot-ball now and then and pausing once in a while (continue, retry or home). The run
// ends in a dialog: the revival offer (accepted or declined), the lose dialog (retry or skip by
// video) or the win dialog (triple by video or not). Each rebuild of the map is followed by a
// settle of kSettleSeconds, after which `onSettled` sees a quiet world.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/runner/PlayerMoverment.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/panels/PanelLose.h"
#include "game/ui/panels/PanelPause.h"
#include "game/ui/panels/PanelRate.h"
#include "game/ui/panels/PanelReturnCheckPoint.h"
#include "game/ui/panels/PanelSetting.h"
#include "game/ui/panels/PanelSkin.h"
#include "game/ui/panels/PanelWin.h"
#include "game/ui/panels/SkinItem.h"
#include "tools/HeadlessGame.h"

namespace reliability {

using stackrunner::GamePlayController;
using stackrunner::PanelLose;
using stackrunner::PanelPause;
using stackrunner::PanelRate;
using stackrunner::PanelReturnCheckPoint;
using stackrunner::PanelSetting;
using stackrunner::PanelSkin;
using stackrunner::PanelWin;
using stackrunner::UIGamePlay;
using stackrunner::tools::HeadlessGame;
using stackrunner::tools::HeadlessOptions;

/// A headless session over the saves in `store` (the caller's).
inline HeadlessOptions SavesIn(engine::PrefStore& store) {
  HeadlessOptions options;
  options.store = &store;
  return options;
}

/// What the bot did, for the soak's report and its coverage checks.
struct BotTally {
  int runs = 0;  ///< runs started (a revival continues the same run)
  int wins = 0;
  int losses = 0;  ///< lose dialogs shown
  int revivalOffers = 0;
  int revivals = 0;  ///< offers accepted
  /// Revivals after which the lose dialog opened instead of the rebuilt map (never in a sound
  /// game: the soak fails on one; the bot plays on through the dialog so that the save-kill
  /// player's saves can still be checked).
  int losesAfterRevival = 0;
  int retries = 0;  ///< retries from the lose dialog or the pause dialog
  int skips = 0;    ///< levels skipped from the lose dialog
  int homes = 0;    ///< runs left from the pause dialog for the home screen
  int pauses = 0;
  int skinPresses = 0;   ///< skins pressed in the shop
  int panelsOpened = 0;  ///< every dialog seen open
  int rebuilds = 0;      ///< settles after a map rebuild
};

class GameBot {
 public:
  /// Seconds of quiet after a rebuild before the world is looked at.
  static constexpr float kSettleSeconds = 1.5f;
  /// Longest run before the bot gives up on it (game seconds).
  static constexpr float kRunLimitSeconds = 90.f;

  GameBot(stackrunner::tools::HeadlessGame& game, unsigned seed, float dt)
      : game_(game), rng_(seed), dt_(dt) {}

  /// False: at home the bot opens no dialog (for content whose dialogs are missing).
  bool openDialogs = true;
  /// Called after every settle, with the bot's tally so far.
  std::function<void(const BotTally&)> onSettled;
  /// Called after every frame the bot steps (what an app does beside the engine each frame).
  std::function<void()> onFrame;

  /// Steps until the gameplay screen shows with a loaded map; false (see Problem) after
  /// `limitSeconds`.
  bool WaitForGamePlay(float limitSeconds = 60.f) {
    if (!WaitUntil([this] { return Ready(); }, limitSeconds, "the gameplay screen with a map"))
      return false;
    return Settle();
  }

  /// Opens the pause dialog and leaves it one of three ways; true when the run ended (retry
  /// or home). Public for the test of a press that a tutorial takes.
  bool Pause() {
    UIGamePlay* ui = Screen();
    engine::Input::SetAxisOverride("Horizontal", 0.f);
    if (!Press(ui->btnPause)) return false;
    // The run may end in the two frames of the press: its result dialog then stands over the
    // pause button and the run goes on to that dialog instead. A tutorial freeze that begins
    // in them swallows the press the same way (the run goes on once it is answered).
    if (OpenPanel<PanelPause>() == nullptr &&
        (OpenPanel<PanelWin>() || OpenPanel<PanelLose>() || OpenPanel<PanelReturnCheckPoint>() ||
         TutorialShown(*ui)))
      return false;
    ++tally_.pauses;
    auto* pause = Expect<PanelPause>("the pause dialog");
    if (pause == nullptr) return true;
    Seconds(0.3f);
    // Leaving the run from here rebuilds the map at once, balls in flight and all.
    const int choice = Pick(4);
    if (choice <= 1) {
      Press(pause->btnContinue);
      Gone<PanelPause>("the pause dialog");
      return false;
    }
    if (choice == 2) {
      Press(pause->btnRetry);
      ++tally_.retries;
    } else {
      Press(pause->btnHome);
      ++tally_.homes;
    }
    engine::Input::ClearAxisOverride("Horizontal");
    return true;
  }

  /// Plays one run to its end and the dialogs after it; false when the game got stuck.
  bool PlayRun() {
    if (!Ready() && !WaitUntil([this] { return Ready(); }, 10.f, "a ready screen")) return false;
    if (AtHome() && openDialogs) HomeExtras();
    if (!problem_.empty()) return false;
    ++tally_.runs;
    if (!StartRunning()) return false;
    // Half the runs steer calmly about the centre line, half swerve hard from side to side
    // (into walls and lava), so both ends of a run come up often.
    const bool wild = Chance(0.5f);
    float played = 0.f;
    float steer = 0.f;
    while (played < kRunLimitSeconds) {
      if (wild) {
        if (Chance(0.08f)) steer = Chance(0.5f) ? 1.f : -1.f;
      } else {
        steer = std::clamp(steer + Uniform(-0.35f, 0.35f), -1.f, 1.f);
        if (Chance(0.1f)) steer = 0.f;
      }
      engine::Input::SetAxisOverride("Horizontal", steer);
      Step();
      played += dt_;
      UIGamePlay* ui = Screen();
      if (ui == nullptr) return Fail("the screen went away during a run");
      // The run's buttons only while no dialog covers them (a dialog that opened this frame,
      // such as the win dialog, stands over them for a player's finger).
      if (!AnyPanel()) {
        if (Chance(0.03f)) Press(ui->btnAddCube);
        if (Chance(0.01f)) Press(ui->btnShootBall);
        // A tutorial freeze answers only its taught button, so no pause while one is up; and
        // none once the runner has stopped, while the result dialog is on its way (it opens
        // over a pause dialog, and its buttons then take the presses meant for the pause).
        if (Chance(0.004f) && !TutorialShown(*ui) && RunGoingOn() && Pause())
          return problem_.empty() && Settle();
      }
      if (!problem_.empty()) return false;
      if (OpenPanel<PanelReturnCheckPoint>() != nullptr) {
        engine::Input::ClearAxisOverride("Horizontal");
        if (!Revival()) return false;
        if (revived_) {
          revived_ = false;
          if (!StartRunning()) return false;
          continue;
        }
      }
      if (OpenPanel<PanelLose>() != nullptr) {
        engine::Input::ClearAxisOverride("Horizontal");
        return LoseDialog();
      }
      if (OpenPanel<PanelWin>() != nullptr) {
        engine::Input::ClearAxisOverride("Horizontal");
        return WinDialog();
      }
    }
    engine::Input::ClearAxisOverride("Horizontal");
    return Fail("a run went on for " + std::to_string(kRunLimitSeconds) + " s without an end; " +
                Situation());
  }

  /// What the game looks like now, for a problem's message.
  std::string Situation() const {
    std::string s = "time scale " + std::to_string(engine::Time::TimeScale());
    const auto& controller = stackrunner::GamePlayController::instance;
    if (controller.IsLive() && controller->currentMapManager.IsLive())
      s += ", " + controller->currentMapManager->GetGameObject()->Name() + ", distance " +
           std::to_string(controller->currentLenght) + (controller->isFinished ? ", finished" : "");
    if (const auto* runner =
            game_.Engine().GetWorld().FindObjectOfType<stackrunner::PlayerMoverment>()) {
      const glm::vec3 p = runner->GetTransform()->Position();
      s += ", runner at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
           std::to_string(p.z) + ") " + (runner->run ? "running" : "stopped") + " with " +
           std::to_string(runner->cubeList.size()) + " cubes";
    } else {
      s += ", no runner";
    }
    if (UIGamePlay* ui = Screen()) {
      if (Shown(ui->TutGameObject)) s += ", add-cube tutorial shown";
      if (Shown(ui->tutShootBall)) s += ", shoot-ball tutorial shown";
      if (Shown(ui->ImageWait)) s += ", wait cover shown";
    }
    const std::pair<int, const char*> dialogs[] = {
        {CountPanels<PanelWin>(), "win"},
        {CountPanels<PanelLose>(), "lose"},
        {CountPanels<PanelReturnCheckPoint>(), "revival"},
        {CountPanels<PanelPause>(), "pause"},
        {CountPanels<PanelSetting>(), "settings"},
        {CountPanels<PanelRate>(), "rate"},
        {CountPanels<PanelSkin>(), "skin"}};
    for (const auto& [open, name] : dialogs)
      if (open > 0) s += ", " + std::to_string(open) + " " + name + " dialog(s) open";
    const auto& world = game_.Engine().GetWorld();
    s += ", " + std::to_string(world.FindObjectsOfType<stackrunner::MapManager>().size()) +
         " map(s), " +
         std::to_string(world.FindObjectsOfType<stackrunner::PlayerMoverment>().size()) +
         " runner(s)";
    return s;
  }

  const BotTally& Tally() const { return tally_; }
  /// The dialog of type P open on the screen (not being destroyed), or null.
  template <class P>
  P* OpenPanel() const {
    UIGamePlay* ui = Screen();
    if (ui == nullptr) return nullptr;
    for (engine::Transform* child : ui->GetTransform()->Children())
      if (P* p = child->GetGameObject()->GetComponent<P>(); p != nullptr && !p->IsDestroying())
        return p;
    return nullptr;
  }
  /// How many dialogs of type P are open (not being destroyed).
  template <class P>
  int CountPanels() const {
    UIGamePlay* ui = Screen();
    int n = 0;
    if (ui != nullptr)
      for (engine::Transform* child : ui->GetTransform()->Children())
        if (P* p = child->GetGameObject()->GetComponent<P>(); p != nullptr && !p->IsDestroying())
          ++n;
    return n;
  }
  /// Why the last call returned false.
  const std::string& Problem() const { return problem_; }

  UIGamePlay* Screen() const { return game_.Engine().GetWorld().FindObjectOfType<UIGamePlay>(); }

  /// Steps `seconds` of frames.
  void Seconds(float seconds) {
    for (float t = 0.f; t < seconds; t += dt_) Step();
  }

 private:
  void Step() {
    game_.Step(dt_);
    if (onFrame) onFrame();
  }

  bool Chance(float p) { return std::uniform_real_distribution<float>(0.f, 1.f)(rng_) < p; }
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }

  bool Fail(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return false;
  }

  template <class Pred>
  bool WaitUntil(Pred pred, float limitSeconds, const std::string& what) {
    for (float t = 0.f; t < limitSeconds; t += dt_) {
      if (pred()) return true;
      Step();
    }
    return pred() ||
           Fail("waited " + std::to_string(limitSeconds) + " s for " + what + "; " + Situation());
  }

  /// A tutorial freeze is up: it answers only its taught button.
  static bool TutorialShown(const UIGamePlay& ui) {
    return Shown(ui.TutGameObject) || Shown(ui.tutShootBall);
  }
  static bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o.IsLive() && o->ActiveInHierarchy();
  }

  /// The screen is there, the map is loaded and nothing covers it.
  bool Ready() const {
    if (game_.Engine().Scenes().ActiveSceneName() != "GamePlay") return false;
    UIGamePlay* ui = Screen();
    const auto& controller = stackrunner::GamePlayController::instance;
    return ui != nullptr && controller.IsLive() && controller->currentMapManager.IsLive() &&
           !Shown(ui->ImageWait) && !AnyPanel();
  }
  bool AtHome() const {
    UIGamePlay* ui = Screen();
    return ui != nullptr && Shown(ui->UIBeforePlay);
  }

  bool AnyPanel() const {
    return OpenPanel<PanelWin>() || OpenPanel<PanelLose>() || OpenPanel<PanelReturnCheckPoint>() ||
           OpenPanel<PanelPause>() || OpenPanel<PanelSetting>() || OpenPanel<PanelRate>() ||
           OpenPanel<PanelSkin>();
  }

  /// Presses `widget` with a finger (two frames) when it is there and shown; true when
  /// pressed.
  template <class W>
  bool Press(const engine::Ref<W>& widget) {
    if (!widget.IsLive() || !widget->GetGameObject()->ActiveInHierarchy()) return false;
    return game_.Press(*widget->GetGameObject(), dt_);
  }

  /// Waits for dialog P to open; null (and a problem) when it does not.
  template <class P>
  P* Expect(const char* name) {
    P* panel = nullptr;
    if (!WaitUntil([&] { return (panel = OpenPanel<P>()) != nullptr; }, 2.f, name)) return nullptr;
    ++tally_.panelsOpened;
    return panel;
  }
  /// Waits for dialog P to close.
  template <class P>
  bool Gone(const char* name) {
    return WaitUntil([this] { return OpenPanel<P>() == nullptr; }, 5.f,
                     std::string(name) + " to close");
  }

  /// Waits out a rebuild, then the settle, then tells onSettled.
  bool Settle() {
    if (!WaitUntil([this] { return Ready(); }, 10.f, "the map rebuilt and the screen free"))
      return false;
    Seconds(kSettleSeconds);
    if (!Ready()) return Fail("the screen got covered while settling");
    ++tally_.rebuilds;
    if (onSettled) onSettled(tally_);
    return true;
  }

  void HomeExtras() {
    UIGamePlay* ui = Screen();
    if (Chance(0.15f) && Press(ui->BtnSetting)) {
      auto* setting = Expect<PanelSetting>("the settings dialog");
      if (setting == nullptr) return;
      Seconds(0.3f);
      if (Chance(0.4f) && Press(setting->btnRate)) {
        auto* rate = Expect<PanelRate>("the rate dialog");
        if (rate == nullptr) return;
        Seconds(0.3f);
        if (Chance(0.5f) && !rate->ImgbtnStar.empty())
          Press(rate->ImgbtnStar[Pick(static_cast<int>(rate->ImgbtnStar.size()))]);
        Press(rate->btnClose);
        if (!Gone<PanelRate>("the rate dialog")) return;
      }
      if (PanelSetting* still = OpenPanel<PanelSetting>()) Press(still->btnExit);
      if (!Gone<PanelSetting>("the settings dialog")) return;
    }
    ui = Screen();
    if (Chance(0.2f) && Press(ui->BtnChooseCube)) {
      auto* shop = Expect<PanelSkin>("the skin shop");
      if (shop == nullptr) return;
      Seconds(0.3f);
      for (int presses = Pick(3); presses > 0 && !shop->skinItems.empty(); --presses) {
        const auto& item = shop->skinItems[Pick(static_cast<int>(shop->skinItems.size()))];
        if (item.IsLive() && Press(item->btnSkin)) ++tally_.skinPresses;
        Seconds(0.4f);
      }
      Press(shop->BtnClose);
      if (!Gone<PanelSkin>("the skin shop")) return;
    }
    ui = Screen();
    if (Chance(0.2f)) Press(ui->BtnIncreaseCube);
    if (Chance(0.05f)) Press(ui->BtnIncreaseBall);
    Seconds(0.3f);
  }

  /// One nudge of the joystick, then waits for the run layout.
  bool StartRunning() {
    engine::Input::SetAxisOverride("Horizontal", 0.001f);
    Step();
    engine::Input::SetAxisOverride("Horizontal", 0.f);
    return WaitUntil(
        [this] {
          UIGamePlay* ui = Screen();
          return ui != nullptr && Shown(ui->UIPlay);
        },
        3.f, "the run layout after the first steer");
  }

  /// True while the runner runs and the run has not ended.
  bool RunGoingOn() {
    const auto& controller = stackrunner::GamePlayController::instance;
    const auto* runner = game_.Engine().GetWorld().FindObjectOfType<stackrunner::PlayerMoverment>();
    return runner != nullptr && runner->run && controller != nullptr && !controller->isFinished;
  }

  bool Revival() {
    auto* offer = Expect<PanelReturnCheckPoint>("the revival offer");
    if (offer == nullptr) return false;
    ++tally_.revivalOffers;
    Seconds(0.5f);
    if (Chance(0.5f) && Press(offer->btnRevival)) {
      ++tally_.revivals;
      revived_ = true;
      if (!Gone<PanelReturnCheckPoint>("the revival offer")) return false;
      if (!WaitUntil([this] { return Ready() || OpenPanel<PanelLose>() != nullptr; }, 10.f,
                     "the map rebuilt after the revival"))
        return false;
      if (OpenPanel<PanelLose>() != nullptr) {
        ++tally_.losesAfterRevival;
        std::fprintf(stderr, "GameBot: the lose dialog opened after a revival; %s\n",
                     Situation().c_str());
        revived_ = false;
        return true;  // PlayRun meets the lose dialog next
      }
      return Settle();
    }
    Seconds(PanelReturnCheckPoint::kNoThankDelay);
    if (OpenPanel<PanelReturnCheckPoint>() == nullptr) return true;  // it ran out on its own
    if (!Press(offer->btnNoThank)) return Fail("the revival offer has no shown decline button");
    return Gone<PanelReturnCheckPoint>("the revival offer");
  }

  bool LoseDialog() {
    auto* lose = Expect<PanelLose>("the lose dialog");
    if (lose == nullptr) return false;
    ++tally_.losses;
    Seconds(0.5f);
    // Like a player after a loss: often the cube upgrade first (a video; up to 10 cubes).
    if (Chance(0.6f) && Press(lose->BtnUpgradeCube)) Seconds(0.3f);
    if (Chance(0.25f) && Press(lose->BtnSkip)) {
      ++tally_.skips;
    } else {
      if (!Press(lose->BtnReTry)) return Fail("the lose dialog has no shown retry button");
      ++tally_.retries;
    }
    return Gone<PanelLose>("the lose dialog") && Settle();
  }

  bool WinDialog() {
    auto* win = Expect<PanelWin>("the win dialog");
    if (win == nullptr) return false;
    ++tally_.wins;
    Seconds(0.5f);
    if (Chance(0.3f)) Press(win->BtnGetX3);
    if (Chance(0.2f)) Press(win->btnGetCube);
    Seconds(PanelWin::kNoThankDelay + 0.2f);
    if (OpenPanel<PanelWin>() != nullptr && !Press(win->BtnNoThank))
      return Fail("the win dialog shows no leave button after its delay");
    return Gone<PanelWin>("the win dialog") && Settle();
  }

  stackrunner::tools::HeadlessGame& game_;
  std::mt19937 rng_;
  float dt_;
  BotTally tally_;
  std::string problem_;
  bool revived_ = false;
};

}  // namespace reliability
