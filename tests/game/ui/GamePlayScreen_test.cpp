// The shipped gameplay screen (content/Scenes/GamePlay.json): it loads without a content
// problem, every widget the screen holds is there, every sprite it names is one the renderer
// draws, and with map 1 loaded it shows the home layout and the road bar of that map.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/core/FirstPlayData.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/ui/ImageCheckPoint.h"
#include "game/ui/LevelBar.h"
#include "game/ui/NotiRW.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/panels/PanelPause.h"
#include "render/SpriteAtlas.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

// Thirty of these steps make half a second.
constexpr float kFrame = 1.f / 60.f;

/// The shipped gameplay screen on first-play saves, loaded and past its map information.
class GamePlayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR);
    RegisterGameComponents(engine::ComponentRegistry::Global());
    FirstPlayData::Apply();
    engine.Scenes().LoadScene("GamePlay");
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);  // past the map information at 0.1 s
    ui = engine.GetWorld().FindObjectOfType<UIGamePlay>();
    ASSERT_NE(ui, nullptr);
  }

  game_test::TestSaves saves;
  engine::LogCapture log;
  engine::Engine engine;
  UIGamePlay* ui = nullptr;
};

TEST_F(GamePlayScreen, ShippedLayoutIsCompleteAndShowsTheHomeScreenOfMapOne) {
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "GamePlay.json"), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "GamePlay.json"), 0);
  for (bool live : {ui->btnAddCube.IsLive(),      ui->btnShootBall.IsLive(),
                    ui->txtCubeNum.IsLive(),      ui->txtCubeNum1.IsLive(),
                    ui->txtCubeNum2.IsLive(),     ui->txtBallNum.IsLive(),
                    ui->txtBallNum1.IsLive(),     ui->txtLevel.IsLive(),
                    ui->txtCoins.IsLive(),        ui->imgFillRoad.IsLive(),
                    ui->ImgTriangle.IsLive(),     ui->btnPause.IsLive(),
                    ui->UIPlay.IsLive(),          ui->UIBeforePlay.IsLive(),
                    ui->BtnSetting.IsLive(),      ui->BtnChooseCube.IsLive(),
                    ui->BtnIncreaseCube.IsLive(), ui->BtnIncreaseBall.IsLive(),
                    ui->ImgBgCoin.IsLive(),       ui->TutGameObject.IsLive(),
                    ui->TutMask.IsLive(),         ui->_SpriteMask.IsLive(),
                    ui->tutShootBall.IsLive(),    ui->ImageWait.IsLive(),
                    ui->imgVideoBall.IsLive(),    ui->Hand.IsLive(),
                    ui->txtLevelName.IsLive()})
    EXPECT_TRUE(live);
  ASSERT_EQ(ui->cubeUIs.size(), 10u);
  for (const auto& icon : ui->cubeUIs) EXPECT_TRUE(icon.IsLive());
  ASSERT_GE(ui->CheckPointFlag.size(), 4u);
  for (const auto& flag : ui->CheckPointFlag) {
    ASSERT_TRUE(flag.IsLive());
    EXPECT_TRUE(flag->ImgRedFlag.IsLive());
  }

  // Home layout with the first-play counters; the road bar of map 1.
  EXPECT_TRUE(ui->UIBeforePlay->ActiveSelf());
  EXPECT_FALSE(ui->UIPlay->ActiveSelf());
  EXPECT_FALSE(ui->ImageWait->ActiveSelf());
  EXPECT_EQ(ui->txtCubeNum2->text, "3");
  EXPECT_EQ(ui->txtLevel->text, "1");
  const MapManager* map = GamePlayController::instance->currentMapManager.Get();
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->levelName.empty());
  EXPECT_EQ(ui->txtLevelName->text, map->levelName) << "the map's name under LEVEL 1";
  EXPECT_EQ(ui->totalLenght, map->totalLenght);
  EXPECT_GT(ui->totalLenght, 0.f);
  EXPECT_LE(map->checkPointLenght.size(), ui->CheckPointFlag.size());
  for (size_t j = 0; j < ui->CheckPointFlag.size(); ++j)
    EXPECT_EQ(ui->CheckPointFlag[j]->GetGameObject()->ActiveSelf(),
              j < map->checkPointLenght.size());
  EXPECT_TRUE(NotiRW::instance.IsLive());
  const LevelBar* bar = engine.GetWorld().FindObjectOfType<LevelBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->txtLvPoint[1]->text, "2");

  // Every sprite named by the screen is one the renderer draws.
  render::SpriteAtlas atlas;
  atlas.Build(false);
  for (const engine::Image* image :
       ui->GetGameObject()->GetComponentsInChildren<engine::Image>(/*includeInactive=*/true)) {
    if (image->sprite.empty()) continue;
    EXPECT_NE(atlas.Find(image->sprite), nullptr) << image->GetGameObject()->Name();
  }
  for (const std::string& sprite : bar->sprLevel) EXPECT_NE(atlas.Find(sprite), nullptr);
  for (const std::string& sprite : NotiRW::instance->spritesRW)
    EXPECT_NE(atlas.Find(sprite), nullptr);
}

TEST_F(GamePlayScreen, PauseHomeButtonRebuildsTheMapAndShowsTheHomeScreen) {
  ui->ChangeUI(true);
  engine::Prefs::SetInt("CubeBonus", 1);
  const engine::Ref<MapManager> oldMap = GamePlayController::instance->currentMapManager;

  ui->btnPause->Click();
  engine.Step(kFrame);  // the panel starts: the game freezes
  PanelPause* pause = engine.GetWorld().FindObjectOfType<PanelPause>();
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->GetTransform()->Parent(), ui->GetTransform());
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);
  ASSERT_TRUE(pause->btnHome.IsLive());
  pause->btnHome->Click();
  EXPECT_TRUE(ui->ImageWait->ActiveSelf());
  EXPECT_EQ(engine::Prefs::GetInt("CubeBonus"), 3);
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);
  EXPECT_FALSE(oldMap.IsLive());
  EXPECT_TRUE(GamePlayController::instance->currentMapManager.IsLive());
  EXPECT_FALSE(ui->ImageWait->ActiveSelf());
  EXPECT_TRUE(ui->UIBeforePlay->ActiveSelf());
  EXPECT_FALSE(ui->UIPlay->ActiveSelf());
  EXPECT_EQ(engine.GetWorld().FindObjectOfType<PanelPause>(), nullptr);
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

// Canvas rectangle of a widget of the screen.
engine::Rect RectOf(const engine::Ref<engine::Button>& button) {
  return button->GetGameObject()->GetComponent<engine::RectTransform>()->CanvasRect();
}
engine::Rect RectOf(engine::Component& widget) {
  return widget.GetGameObject()->GetComponent<engine::RectTransform>()->CanvasRect();
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

TEST_F(GamePlayScreen, TheInRunLayoutLeavesTheThumbsPathAndTheTopBarClear) {
  ui->ChangeUI(true);
  engine.Step(kFrame);
  const engine::Rect screen = RectOf(*ui);

  // A steering thumb sweeps the lower third: the in-run buttons sit above it.
  for (const auto* button : {&ui->btnAddCube, &ui->btnShootBall})
    EXPECT_GE(RectOf(*button).min.y, screen.min.y + screen.size.y / 3.f)
        << (*button)->GetGameObject()->Name();
  // The add-cube count's icons stay on screen, on a backdrop of their own, so they read as
  // part of the button and not as cubes on the road.
  for (const auto& icon : ui->cubeUIs) {
    const engine::Rect r = RectOf(*icon->GetTransform());
    EXPECT_GE(r.min.x, screen.min.x);
    EXPECT_LE(r.Max().x, screen.Max().x) << icon->Name();
  }
  engine::GameObject* row = ui->cubeUIs[0]->GetTransform()->Parent()->GetGameObject();
  EXPECT_NE(row->GetComponent<engine::Image>(), nullptr) << "the icons' backdrop";

  // A toast that has risen all the way leaves the road bar and the pause button visible.
  ASSERT_TRUE(NotiRW::instance.IsLive());
  NotiRW::instance->ShowText("Upgrade Cube success!");
  for (int i = 0; i < 100; ++i) engine.Step(kFrame);  // past its 1.5 s rise
  const engine::Rect toast = RectOf(*NotiRW::instance->txtContent.Get());
  engine::Rect bar = RectOf(*ui->imgFillRoad->GetTransform()->Parent());
  for (const auto& flag : ui->CheckPointFlag) {  // the flags stand above the bar
    const engine::Rect f = RectOf(*flag.Get());
    bar.size.y = std::max(bar.size.y, f.Max().y - bar.min.y);
  }
  EXPECT_FALSE(Overlap(toast, bar))
      << "toast top " << toast.Max().y << ", bar bottom " << bar.min.y;
  EXPECT_FALSE(Overlap(toast, RectOf(ui->btnPause)));
}

}  // namespace
}  // namespace stackrunner
