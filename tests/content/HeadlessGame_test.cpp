// The headless game presses widgets like a finger: the press goes to whatever is on top at the
// widget's screen point, so a dialog over a button takes the press the button would have had.
#include "tools/HeadlessGame.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/core/KeySave.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/panels/PanelSetting.h"

namespace {

using stackrunner::KeySave;
using stackrunner::PanelSetting;
using stackrunner::tools::HeadlessGame;
using stackrunner::tools::HeadlessOptions;

TEST(HeadlessGame, APressReachesWhatCoversTheWidgetNotTheWidget) {
  HeadlessOptions options;
  options.saves = {
      {KeySave::FirstPlay, 1}, {KeySave::IsTutAddCube, 1}, {KeySave::IsTutShootBall, 1}};
  HeadlessGame game(options);
  ASSERT_TRUE(game.Boot());
  const auto openDialogs = [&game] {
    return game.Engine().GetWorld().FindObjectsOfType<PanelSetting>().size();
  };
  stackrunner::UIGamePlay* screen = game.Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->BtnSetting.IsLive());
  engine::GameObject& settings = *screen->BtnSetting->GetGameObject();

  ASSERT_TRUE(game.Press(settings, 1.f / 60));
  for (int i = 0; i < 30; ++i) game.Step(1.f / 60);
  ASSERT_EQ(openDialogs(), 1u) << "the settings button opens its dialog";

  // The button is still active under the dialog; the dialog takes the press.
  ASSERT_TRUE(settings.ActiveInHierarchy());
  EXPECT_TRUE(game.Press(settings, 1.f / 60));
  for (int i = 0; i < 30; ++i) game.Step(1.f / 60);
  EXPECT_EQ(openDialogs(), 1u) << "a press through the open dialog opened a second one";
}

}  // namespace
