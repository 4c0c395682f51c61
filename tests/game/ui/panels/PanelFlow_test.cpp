// The dialogs with the gameplay screen that opens them: the real templates, the real screen
// (UIGamePlay with a small layout made here) and the real first map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "game/core/KeySave.h"
#include "game/flow/MapManager.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/panels/PanelLose.h"
#include "game/ui/panels/PanelPause.h"
#include "game/ui/panels/PanelReturnCheckPoint.h"
#include "game/ui/panels/PanelWin.h"
#include "tests/game/ui/panels/PanelScene.h"

namespace stackrunner {
namespace {

// Drives dialogs through a real UIGamePlay screen over a loaded map. A test posts a bus event or
// clicks a button, steps frames so that delayed removals and map rebuilds can finish, then checks
// the open panels, the committed save values and the map. The saved levels are written before the
// controller is enabled, since its start loads the map. A rebuild shows as an engine::Ref to the
// old map going dead while the controller holds a live one.
class PanelFlowTest : public ::testing::Test, public panel_test::PanelScene {
 protected:
  PanelFlowTest() {
    Set(KeySave::CurrentLevel, 1);
    Set(KeySave::CurrentLevelUI, 1);
    Set(KeySave::MaxCubeBonus, 3);
    Set(KeySave::MaxBallNum, 1);
    controller->maxLevelNumber = 1;  // the content has one map: the next level is map 1 again
    controller->loadLevel = 1;
    controller->SetEnabled(true);  // loads the map at its start
    auto layout = [this](const char* name, bool active) {
      engine::GameObject* o = engine::GameObject::Create(name, screen->GetTransform());
      o->AddComponent<engine::RectTransform>();
      o->SetActive(active);
      return o;
    };
    auto button = [this](const char* name) {
      engine::GameObject* o = engine::GameObject::Create(name, screen->GetTransform());
      o->AddComponent<engine::RectTransform>();
      return o->AddComponent<engine::Button>();
    };
    // The screen's fields are filled before AttachComponent, so the component joins the scene with
    // its layouts and buttons in place. The unique_ptr is moved away there; ui keeps a plain
    // pointer for the tests.
    auto screenUi = std::make_unique<UIGamePlay>();
    ui = screenUi.get();
    ui->UIPlay = layout("UIPlay", false);
    ui->UIBeforePlay = layout("UIBeforePlay", true);
    ui->ImageWait = layout("ImageWait", false);
    ui->btnPause = button("BtnPause");
    ui->BtnSetting = button("BtnSetting");
    ui->BtnChooseCube = button("BtnChooseCube");
    screen->AttachComponent(std::move(screenUi));
    Seconds(0.3f);  // the map is loaded and measured
  }
  // Looks only at direct children of the screen and skips panels already being destroyed, so a
  // closed dialog stops counting before it is removed. Declaring this template hides
  // PanelScene::Open(path) inside this fixture.
  template <class P>
  std::vector<P*> Open() const {
    std::vector<P*> found;
    for (engine::Transform* child : screen->GetTransform()->Children())
      if (P* p = child->GetGameObject()->GetComponent<P>(); p != nullptr && !p->IsDestroying())
        found.push_back(p);
    return found;
  }
  // The newest dialog must be the last sibling. back() needs a non-empty list, which the layouts
  // made in the constructor guarantee.
  bool LastChildIs(const char* name) const {
    return screen->GetTransform()->Children().back()->GetGameObject()->Name() == name;
  }

  UIGamePlay* ui = nullptr;
};

TEST_F(PanelFlowTest, HomeFromThePausePanelRebuildsTheLevelInRealTimeAndUnfreezes) {
  ui->ChangeUI(true);
  ui->btnPause->Click();
  ASSERT_TRUE(LastChildIs("PanelPause"));
  Frames(1);
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);
  Seconds(0.5f);
  const engine::Ref<MapManager> oldMap = controller->currentMapManager;
  ASSERT_TRUE(oldMap.IsLive());
  Open<PanelPause>().at(0)->btnHome->Click();
  EXPECT_EQ(Count(EventID::BackHome), 1);
  EXPECT_TRUE(Shown(ui->ImageWait));
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
  // Six frames of 0.02 s let the rebuild finish; until then ImageWait covers the screen.
  Seconds(0.12f);
  EXPECT_FALSE(oldMap.IsLive());
  EXPECT_TRUE(controller->currentMapManager.IsLive());
  EXPECT_FALSE(Shown(ui->ImageWait));
  EXPECT_TRUE(Shown(ui->UIBeforePlay));
  EXPECT_FALSE(Shown(ui->UIPlay));
  EXPECT_TRUE(Open<PanelPause>().empty());
  EXPECT_EQ(Committed(KeySave::CurrentLevelUI), 1);
}

TEST_F(PanelFlowTest, AfterSeveralRebuildsOneWinOpensOneWinPanelThatCreditsOnce) {
  // Repeated rebuilds would expose a listener left behind by an earlier round: one Win would then
  // open two panels or credit twice.
  for (EventID id : {EventID::BackHome, EventID::RePlay, EventID::BackHome, EventID::RePlay}) {
    EventDispatcherExtension::PostEvent(nullptr, id);
    Seconds(0.3f);
  }
  Set(KeySave::Gold, 100);
  // The credit is coins times multiplier: 12 * 5 = 60, so 100 gold becomes 160. Declining later
  // must leave it at 160.
  controller->Xnumber = 5;
  controller->coinsHasGot = 12;
  EventDispatcherExtension::PostEvent(nullptr, EventID::Win);
  ASSERT_EQ(Open<PanelWin>().size(), 1u);
  EXPECT_TRUE(LastChildIs("PanelWin"));
  Frames(1);
  EXPECT_EQ(Committed(KeySave::Gold), 160);
  Seconds(2.1f);
  Open<PanelWin>().at(0)->BtnNoThank->Click();
  Seconds(0.12f);
  EXPECT_TRUE(Open<PanelWin>().empty());
  // The level number rises from 1 to 2 although the only map is loaded again.
  EXPECT_EQ(Committed(KeySave::CurrentLevelUI), 2);
  EXPECT_EQ(Committed(KeySave::Gold), 160);
  EXPECT_TRUE(Shown(ui->UIBeforePlay));
  EXPECT_TRUE(controller->currentMapManager.IsLive());
}

TEST_F(PanelFlowTest, DeclinedRevivalLeadsToTheLosePanelAndItsRetryRefills) {
  ui->ChangeUI(true);
  EventDispatcherExtension::PostEvent(nullptr, EventID::ShowRevival);
  ASSERT_EQ(Open<PanelReturnCheckPoint>().size(), 1u);
  EXPECT_TRUE(controller->isShowRevival);
  Frames(1);
  // 2.5 s falls inside the five-second countdown, so the Lose comes from the button and not from
  // the timer.
  Seconds(2.5f);
  Open<PanelReturnCheckPoint>().at(0)->btnNoThank->Click();
  ASSERT_EQ(Open<PanelLose>().size(), 1u);  // the screen opened it on Lose
  Seconds(0.12f);
  EXPECT_TRUE(Open<PanelReturnCheckPoint>().empty());

  // Lowered from the maximum of 3 so that the refill on retry is visible.
  Set(KeySave::CubeBonus, 1);
  const engine::Ref<MapManager> oldMap = controller->currentMapManager;
  Open<PanelLose>().at(0)->BtnReTry->Click();
  EXPECT_EQ(Count(EventID::RePlay), 1);
  EXPECT_EQ(Committed(KeySave::CubeBonus), 3);
  Seconds(0.12f);
  EXPECT_TRUE(Open<PanelLose>().empty());
  EXPECT_FALSE(oldMap.IsLive());
  EXPECT_TRUE(controller->currentMapManager.IsLive());
  EXPECT_TRUE(Shown(ui->UIPlay));  // the run layout stays for the retry
  EXPECT_EQ(Count(EventID::Lose), 1);
}

}  // namespace
}  // namespace stackrunner
