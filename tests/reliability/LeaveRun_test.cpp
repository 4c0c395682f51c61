// Leaving a run from the pause dialog (retry or home) rebuilds the map: the old map is
// destroyed at the end of the next frame, and the dialog gives the time scale back at once, so
// the old runner has that one frame left. It must do nothing in it. A runner whose lava burn
// or stack check came due in that frame lost or won there: the lose or the win dialog opened
// over the rebuilt map (the old run's distance kept, the new runner at the start with its start
// cubes), a win nobody finished was credited, and the bot waiting for the rebuilt map got
// stuck. This is the rare fault the save-kill player met.
//
// Each case runs the shipped game, puts the runner where a timed end of its run is pending
// (a burn in lava with the last cube gone; the stack check after the finish line with no
// cube left), pauses before it is due, leaves the dialog one of the two ways, and plays that
// last frame long (a busy device) so the pending end comes due in it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/core/KeySave.h"
#include "game/core/KeyTags.h"
#include "tests/reliability/BootedGame.h"
#include "tests/reliability/GameBot.h"

namespace reliability {
namespace {

using stackrunner::KeySave;
using stackrunner::KeyTags;
using stackrunner::PlayerMoverment;

constexpr float kFrame = 0.05f;
/// The last frame of the old map: long, as on a busy device (the engine clamps at 1/3 s).
constexpr float kLongFrame = 0.3f;
constexpr int kGold = 10;

/// Puts the running runner onto the first piece tagged `tag` (the middle of its collider),
/// then plays `frames` frames. The move itself is no distance run.
bool PutOn(engine::Engine& engine, PlayerMoverment& runner, const std::string& tag, int frames) {
  const auto pieces = engine::GameObject::FindGameObjectsWithTag(tag);
  const auto* shape =
      pieces.empty() ? nullptr : pieces.front()->GetComponentInChildren<engine::Collider>();
  if (shape == nullptr) {
    ADD_FAILURE() << "no " << tag << " with a collider on the map";
    return false;
  }
  const glm::vec3 at = shape->Bounds().Center();
  engine::Transform* t = runner.GetTransform();
  t->SetPosition({at.x, t->Position().y, at.z});
  runner.lastPosition = t->Position();
  for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  return true;
}

struct Case {
  const char* name;
  int level;       ///< map played
  int startCubes;  ///< "StartCubeNumber"
  bool home;       ///< leave for the home screen (else retry)
  /// Sets up the pending end of the run while it runs; false when the map lacks a piece.
  std::function<bool(engine::Engine&, PlayerMoverment&)> pending;
};

TEST(LeavingARun, TheOldRunnersLastFrameEndsNothingAndOpensNoDialogOverTheRebuiltMap) {
  // In lava the last cube burns at once and the next burn, 0.5 s later, loses the run.
  auto lavaBurn = [](engine::Engine& e, PlayerMoverment& r) {
    return PutOn(e, r, KeyTags::Lava, 5) && r.cubeList.empty();
  };
  // Past the finish line a wall starts the stack check; an empty stack there wins the run.
  auto stackCheck = [](engine::Engine& e, PlayerMoverment& r) {
    return PutOn(e, r, KeyTags::FinishLine, 1) && r.finish && PutOn(e, r, KeyTags::Obstacle, 1);
  };
  const Case cases[] = {
      {"a lava burn, retry", 9, 1, false, lavaBurn},
      {"a lava burn, home", 9, 1, true, lavaBurn},
      {"the stack check past the finish line, retry", 1, 0, false, stackCheck},
      {"the stack check past the finish line, home", 1, 0, true, stackCheck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootedGame game({{KeySave::FirstPlay, 1},
                     {KeySave::CurrentLevel, c.level},
                     {KeySave::CurrentLevelUI, c.level},
                     {KeySave::IsTutAddCube, 1},
                     {KeySave::IsTutShootBall, 1},
                     {KeySave::StartCubeNumber, c.startCubes},
                     {KeySave::Gold, kGold}},
                    kFrame);
    GameBot& bot = game.Bot();
    ASSERT_TRUE(game.Ready()) << bot.Problem();
    engine::Engine& engine = game.Engine();
    UIGamePlay* ui = bot.Screen();
    const auto& controller = GamePlayController::instance;

    game.StartRun();
    engine.Step(kFrame);
    auto* runner = engine.GetWorld().FindObjectOfType<PlayerMoverment>();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->run);
    ASSERT_TRUE(c.pending(engine, *runner));
    ASSERT_EQ(bot.CountPanels<PanelLose>() + bot.CountPanels<PanelWin>(), 0) << "ended too early";

    ui->btnPause->Click();
    engine.Step(kFrame);
    auto* pause = engine.GetWorld().FindObjectOfType<PanelPause>();
    ASSERT_NE(pause, nullptr);
    (c.home ? pause->btnHome : pause->btnRetry)->Click();
    engine.Step(kLongFrame);
    for (float s = 0.f; s < 1.f; s += kFrame) engine.Step(kFrame);

    EXPECT_EQ(bot.CountPanels<PanelLose>(), 0);
    EXPECT_EQ(bot.CountPanels<PanelWin>(), 0);
    EXPECT_EQ(bot.CountPanels<PanelReturnCheckPoint>(), 0);
    EXPECT_EQ(engine::Prefs::GetInt(KeySave::Gold), kGold) << "no coins for a run left";
    EXPECT_EQ(controller->currentLenght, 0.f) << "the old run's distance kept";
    EXPECT_FALSE(controller->isFinished);
    EXPECT_EQ(controller->currentCheckPoint, -1);
    const auto* fresh = engine.GetWorld().FindObjectOfType<PlayerMoverment>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->cubeList.size(), static_cast<size_t>(c.startCubes));
    // The new run plays to its end and its dialog, as any other.
    EXPECT_TRUE(bot.PlayRun()) << bot.Problem();
  }
}

// A pause pressed in the frame the run ends (the runner meets a wall, or the end) opened the
// pause dialog under the result dialog: the result dialog stood over the pause's buttons and,
// opened at time scale 0, never finished opening, so nothing on the screen answered. The save-
// kill player met it. The run's end now closes the pause dialog first.
TEST(LeavingARun, ARunEndingInTheFrameOfAPauseLeavesOnlyItsResultDialog) {
  struct End {
    const char* name;
    std::function<void(PlayerMoverment&)> end;
    bool win;
  };
  const End ends[] = {{"a wall", [](PlayerMoverment& r) { r.Lose(); }, false},
                      {"the end", [](PlayerMoverment& r) { r.End(); }, true}};
  for (const End& e : ends) {
    SCOPED_TRACE(e.name);
    BootedGame game(
        {{KeySave::FirstPlay, 1}, {KeySave::IsTutAddCube, 1}, {KeySave::IsTutShootBall, 1}},
        kFrame);
    GameBot& bot = game.Bot();
    ASSERT_TRUE(game.Ready()) << bot.Problem();
    engine::Engine& engine = game.Engine();
    game.StartRun();
    auto* runner = engine.GetWorld().FindObjectOfType<PlayerMoverment>();
    ASSERT_NE(runner, nullptr);

    bot.Screen()->btnPause->Click();
    e.end(*runner);
    for (float s = 0.f; s < 1.f; s += kFrame) engine.Step(kFrame);

    EXPECT_EQ(bot.CountPanels<PanelPause>(), 0);
    EXPECT_EQ(bot.CountPanels<PanelWin>(), e.win ? 1 : 0);
    EXPECT_EQ(bot.CountPanels<PanelLose>(), e.win ? 0 : 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "the pause's freeze went with it";
  }
}

// The shoot-ball tutorial freezes the run a second after its button appears, and the pause
// button answers nothing while the freeze is up. A pause pressed in the frame before it (the
// press lasts two frames) ended under the freeze; the bot then waited for a pause dialog that
// never came and the save-kill player stopped. The bot gives way to the tutorial now.
TEST(LeavingARun, APausePressedAsATutorialFreezesTheRunGivesWayToIt) {
  BootedGame game(
      {{KeySave::FirstPlay, 1}, {KeySave::IsTutAddCube, 1}, {KeySave::IsTutShootBall, 0}}, kFrame);
  GameBot& bot = game.Bot();
  ASSERT_TRUE(game.Ready()) << bot.Problem();
  engine::Engine& engine = game.Engine();
  game.StartRun();
  UIGamePlay* ui = bot.Screen();
  ui->ShowTutShootBall();
  // One frame short of the freeze: the press's second frame ends under it.
  const int framesBefore = static_cast<int>(UIGamePlay::kTutorialDelay / kFrame) - 1;
  for (int i = 0; i < framesBefore; ++i) engine.Step(kFrame);
  ASSERT_FALSE(ui->tutShootBall->ActiveSelf()) << "the freeze came early";

  EXPECT_FALSE(bot.Pause()) << "the run goes on";
  EXPECT_EQ(bot.Problem(), "");
  EXPECT_TRUE(ui->tutShootBall->ActiveSelf());
  EXPECT_EQ(bot.CountPanels<PanelPause>(), 0);
  EXPECT_EQ(engine::Time::TimeScale(), 0.f) << "frozen for the tutorial";
}

}  // namespace
}  // namespace reliability
