/*
 * Opens the lose panel from its template and checks the cube upgrade offer, the skip video, retry,
 * and the sound and analytics event of its opening. Saved values are set first, the panel reads
 * them as it opens, and results are read back from the last flush. Videos end a frame after they
 * start and are granted unless NextVideo chose another outcome, so tests step frames between a
 * click and its effect.
 */
#include "game/ui/panels/PanelLose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/KeySave.h"
#include "tests/game/ui/panels/PanelScene.h"

namespace stackrunner {
namespace {

using panel_test::Outcome;

class PanelLoseTest : public ::testing::Test, public panel_test::PanelScene {
 protected:
  // Level 5 and 40 gold are known starting points, so an unwanted level advance or coin credit
  // shows up as a changed number.
  PanelLoseTest() {
    Set(KeySave::CurrentLevel, 5);
    Set(KeySave::CurrentLevelUI, 5);
    Set(KeySave::Gold, 40);
  }
  // The cube level is saved before the panel opens because the first drawing uses it. A later
  // change to the save needs UpdateUI() to become visible.
  PanelLose* Lose(int upgradeLevel) {
    Set(KeySave::MaxCubeBonus, upgradeLevel);
    return OpenPanel<PanelLose>("UI/PanelLose");
  }
  // Bundles the visible upgrade state so that one comparison covers both labels, the level text,
  // the button and the two pictures.
  struct Look {
    std::string label, label1, level;
    bool interactable, available, picture;
    bool operator==(const Look&) const = default;
  };
  // The values are matched to Look's members by position, so both orders must change together.
  static Look LookOf(const PanelLose& p) {
    return {p.txtBtnUpgradeCube->text,      p.txtBtnUpgradeCube1->text,  p.txtLevelMax->text,
            p.BtnUpgradeCube->interactable, Shown(p.imgUpgradeAvaiable), Shown(p.imgLevelUpgrade)};
  }
};

TEST_F(PanelLoseTest, UpgradeLabelShowsTheNextLevelUntilTheCapOfTen) {
  struct Case {
    int level;
    Look look;
  };
  // Level 9 still offers "Level 10"; from 10 on the offer is gone. A saved 12 counts as capped
  // too, but its level text stays "12" and is not clamped.
  for (const Case& c :
       {Case{3, {"Level 4", "Level 4", "3", true, true, true}},
        Case{9, {"Level 10", "Level 10", "9", true, true, true}},
        Case{10, {"Cube Max Level", "Cube Max Level", "10", false, false, false}},
        Case{12, {"Cube Max Level", "Cube Max Level", "12", false, false, false}}}) {
    SCOPED_TRACE(c.level);
    PanelLose* lose = Lose(c.level);
    EXPECT_EQ(LookOf(*lose), c.look);
    // The panel is closed and a frame run so that the next case does not open beside it.
    lose->ClosePanel();
    Frames(1);
  }
}

TEST_F(PanelLoseTest, WatchedUpgradeVideosRaiseTheLevelAndStopAtTen) {
  PanelLose* lose = Lose(3);
  lose->BtnUpgradeCube->Click();
  Frames(2);
  EXPECT_EQ(Committed(KeySave::MaxCubeBonus), 4);
  EXPECT_EQ(LookOf(*lose), (Look{"Level 5", "Level 5", "4", true, true, true}));
  EXPECT_EQ(noti->txtContent->text, "Upgrade Cube success!");

  // Written behind the panel's back, so the panel has to be redrawn before the click.
  Set(KeySave::MaxCubeBonus, 9);
  lose->UpdateUI();
  lose->BtnUpgradeCube->Click();
  Frames(2);
  EXPECT_EQ(Committed(KeySave::MaxCubeBonus), 10);
  EXPECT_EQ(LookOf(*lose), (Look{"Cube Max Level", "Cube Max Level", "10", false, false, false}));
  // Called directly because the button is no longer interactable: the cap must also hold inside
  // UpgradeCube().
  lose->UpgradeCube();  // a late second video
  EXPECT_EQ(Committed(KeySave::MaxCubeBonus), 10);
  // Saved() returns -1 for an absent key, so this shows that CubeBonus was not written at all.
  EXPECT_EQ(Saved(KeySave::CubeBonus), -1);  // the run's charges are not touched
}

TEST_F(PanelLoseTest, UpgradeVideoNotEarnedChangesNothing) {
  NextVideo(Outcome::CloseEarly);
  PanelLose* lose = Lose(3);
  lose->BtnUpgradeCube->Click();
  Frames(3);
  EXPECT_EQ(Committed(KeySave::MaxCubeBonus), 3);
  EXPECT_EQ(lose->txtBtnUpgradeCube->text, "Level 4");
}

TEST_F(PanelLoseTest, AtTheCapTheUpgradeButtonRestsAtItsSizeWithoutItsPopIn) {
  struct Case {
    int level;
    bool popping;
  };
  // At level 10 no tween may run and the scale is 1 at once. At level 4 the pop-in is running
  // after opening and has settled at 1 within a second.
  for (const Case& c : {Case{10, false}, Case{4, true}}) {
    SCOPED_TRACE(c.level);
    PanelLose* lose = Lose(c.level);
    engine::Transform* button = lose->BtnUpgradeCube->GetTransform();
    EXPECT_EQ(engine::Tween::IsTweening(button), c.popping);
    if (!c.popping) {
      EXPECT_EQ(button->LocalScale(), glm::vec3(1.f));
    }
    Seconds(1.f);
    EXPECT_EQ(button->LocalScale(), glm::vec3(1.f));
    lose->ClosePanel();
    Frames(1);
  }
}

TEST_F(PanelLoseTest, SkipAfterAWatchedVideoAdvancesTheLevelAndGoesHomeWithoutCoins) {
  PanelLose* lose = Lose(3);
  // The panel destroys itself after the skip; the Ref can still be asked whether it lives, while
  // the raw pointer must not be used by then.
  const engine::Ref<PanelLose> alive(lose);
  lose->BtnSkip->Click();
  EXPECT_EQ(Count(EventID::BackHome), 0);  // not before the video
  Frames(2);
  EXPECT_EQ(Count(EventID::BackHome), 1);
  EXPECT_EQ(Committed(KeySave::CurrentLevel), 6);
  EXPECT_EQ(Committed(KeySave::CurrentLevelUI), 6);
  EXPECT_EQ(Committed(KeySave::Gold), 40);
  EXPECT_FALSE(alive.IsLive());
}

TEST_F(PanelLoseTest, SkipVideoNotEarnedKeepsThePanel) {
  NextVideo(Outcome::Unavailable);
  PanelLose* lose = Lose(3);
  const engine::Ref<PanelLose> alive(lose);
  lose->BtnSkip->Click();
  Frames(3);
  EXPECT_TRUE(alive.IsLive());
  // The whole journal is checked, so neither BackHome nor a coin update may slip out.
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(Committed(KeySave::CurrentLevel), 5);
}

TEST_F(PanelLoseTest, RetryPostsRePlayOnceAndCloses) {
  PanelLose* lose = Lose(3);
  const engine::Ref<PanelLose> alive(lose);
  lose->BtnReTry->Click();
  // The object still exists until the next frame, so a second press does reach it and must be
  // ignored.
  lose->BtnReTry->Click();
  EXPECT_EQ(posted, std::vector<EventID>{EventID::RePlay});
  Frames(1);
  EXPECT_FALSE(alive.IsLive());
  EXPECT_EQ(video->ShowCount(), 0);
  EXPECT_EQ(Committed(KeySave::CurrentLevel), 5);
}

TEST_F(PanelLoseTest, OpeningPlaysTheLoseSoundAndReportsTheFailedLevel) {
  // Drops whatever was reported before the panel opened, so that exactly one event is expected
  // below.
  analytics->Clear();
  Lose(3);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"lose"});
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0].name, "level_fail");
  EXPECT_EQ(analytics->Events()[0].parameters,
            (std::vector<AnalyticsParameter>{{"level_fail_ingame", 5.0}}));
}

}  // namespace
}  // namespace stackrunner
