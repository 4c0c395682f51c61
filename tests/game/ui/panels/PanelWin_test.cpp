/*
 * Follows the win panel from opening to leaving, with rewards and saves checked at each stage.
 * Opening credits the multiplied coins, reports the level and starts the skin bar; a watched video
 * can then add a coin bonus or hand over the offered skin. Leaving, by button or by itself after
 * the bonus, advances the level once and posts BackHome. Several timers run side by side, so the
 * waits in the tests are chosen to land between their deadlines, with a frame counting as 0.02 s.
 */
#include "game/ui/panels/PanelWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ArrayPrefs.h"
#include "game/core/KeySave.h"
#include "tests/game/ui/panels/PanelScene.h"

namespace stackrunner {
namespace {

using panel_test::Outcome;

class PanelWinTest : public ::testing::Test, public panel_test::PanelScene {
 protected:
  PanelWinTest() {
    Set(KeySave::CurrentLevel, 3);
    Set(KeySave::CurrentLevelUI, 3);
    // Skins 0 and 1 are owned, so the panel aims at skin 2 unless a test stores another list.
    ArrayPrefs::SetIntArray(KeySave::SkinOwn, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }
  PanelWin* Win(int multiplier, int coins) {
    // The multiplier and coins must be set before the panel opens, because opening already credits
    // the reward.
    controller->Xnumber = multiplier;
    controller->coinsHasGot = coins;
    return OpenPanel<PanelWin>("UI/PanelWin");
  }
  static std::string Str(const engine::Ref<engine::Text>& t) { return t->text; }
  static std::string Notice(const PanelWin& w) {
    return w.txtComingsoon->GetComponentInChildren<engine::Text>(true)->text;
  }
};

TEST_F(PanelWinTest, CreditsTheMultipliedRewardAtOnceAndTheBonusAfterAWatchedVideo) {
  struct Case {
    int multiplier, coins;
    const char *xLabel, *coinLabel, *offerLabel, *toast;
  };
  for (const Case& c : {Case{5, 12, "X5", "12", "12 Coins  X3", "+36"},
                        Case{3, 0, "X3", "0", "0 Coins  X3", "+0"}}) {
    SCOPED_TRACE(c.coinLabel);
    // The first round leaves 196 gold and level 4 behind, so the starting values are written again
    // for each case.
    Set(KeySave::Gold, 100);
    Set(KeySave::CurrentLevel, 3);
    Set(KeySave::CurrentLevelUI, 3);
    posted.clear();
    PanelWin* win = Win(c.multiplier, c.coins);
    ASSERT_NE(win, nullptr);
    const engine::Ref<PanelWin> alive(win);
    EXPECT_EQ(Str(win->txtXnumber), c.xLabel);
    EXPECT_EQ(Str(win->txtCoinNum), c.coinLabel);
    EXPECT_EQ(Str(win->txtCoinX), c.offerLabel);
    // With 5 and 12 this is 100 + 60 = 160. The video later adds three times the plain coins, 36
    // and not 180, which makes 196.
    const int afterOpen = 100 + c.multiplier * c.coins;
    EXPECT_EQ(Committed(KeySave::Gold), afterOpen);  // saved at once, before any choice
    EXPECT_EQ(win->c, afterOpen);
    EXPECT_EQ(Count(EventID::UpdateCoin), 1);
    EXPECT_FALSE(Shown(win->CoinEffect));

    win->BtnGetX3->Click();
    Frames(2);  // the video ends after one frame
    EXPECT_EQ(Committed(KeySave::Gold), afterOpen + 3 * c.coins);
    // The update is posted even when the bonus is 0 coins, as the second case shows.
    EXPECT_EQ(Count(EventID::UpdateCoin), 2);
    EXPECT_EQ(noti->txtNum->text, c.toast);
    EXPECT_TRUE(Shown(win->CoinEffect));
    EXPECT_FALSE(win->BtnGetX3->interactable);

    // It leaves by itself 1.5 s after the video: one level advance, one BackHome.
    Seconds(1.4f);
    // The checks at about 1.4 s and 1.6 s bracket the 1.5 s delay, so leaving too early fails as
    // well as too late.
    EXPECT_TRUE(alive.IsLive());
    EXPECT_EQ(Count(EventID::BackHome), 0);
    Seconds(0.2f);
    EXPECT_FALSE(alive.IsLive());
    EXPECT_EQ(Count(EventID::BackHome), 1);
    EXPECT_EQ(Committed(KeySave::CurrentLevel), 4);
    EXPECT_EQ(Committed(KeySave::CurrentLevelUI), 4);
    EXPECT_EQ(Committed(KeySave::Gold), afterOpen + 3 * c.coins);
  }
}

TEST_F(PanelWinTest, LeavingDuringTheWaitAfterTheBonusAdvancesTheLevelOnce) {
  PanelWin* win = Win(5, 12);
  const engine::Ref<PanelWin> alive(win);
  Seconds(1.f);
  win->BtnGetX3->Click();
  Frames(2);  // granted at about 1.04 s: the automatic leave is due at about 2.54 s
  // This brings the clock to about 2.24 s: after the leave button appears at 2 s and before the
  // automatic leave. Changing either delay can close this window.
  Seconds(1.2f);
  ASSERT_TRUE(alive.IsLive());
  ASSERT_TRUE(Shown(win->BtnNoThank));
  win->BtnNoThank->Click();
  EXPECT_EQ(Count(EventID::BackHome), 1);
  Seconds(1.f);  // past the pending leave, dropped with the panel
  EXPECT_FALSE(alive.IsLive());
  EXPECT_EQ(Count(EventID::BackHome), 1);
  EXPECT_EQ(Committed(KeySave::CurrentLevel), 4);
  // Gold starts at 0 here: 5 x 12 for winning plus 3 x 12 for the video.
  EXPECT_EQ(Committed(KeySave::Gold), 60 + 36);
}

TEST_F(PanelWinTest, LeaveButtonIsHiddenForTwoRealSecondsThenLeavesOnce) {
  PanelWin* win = Win(2, 10);
  const engine::Ref<PanelWin> alive(win);
  EXPECT_FALSE(Shown(win->BtnNoThank));
  engine::Time::SetTimeScale(0.f);  // real time: the wait runs while the game is frozen
  Seconds(1.9f);
  EXPECT_FALSE(Shown(win->BtnNoThank));
  Seconds(0.2f);
  EXPECT_TRUE(Shown(win->BtnNoThank));
  engine::Time::SetTimeScale(1.f);
  win->BtnNoThank->Click();
  // The panel object still exists until the frame ends, so a second click reaches it. Without a
  // guard the level would go from 3 to 5.
  win->BtnNoThank->Click();  // the same frame: the panel is already leaving
  EXPECT_EQ(Count(EventID::BackHome), 1);
  EXPECT_EQ(Committed(KeySave::CurrentLevel), 4);
  EXPECT_EQ(Committed(KeySave::CurrentLevelUI), 4);
  Frames(1);
  EXPECT_FALSE(alive.IsLive());
  EXPECT_EQ(Committed(KeySave::Gold), 20);  // only the multiplied reward
}

TEST_F(PanelWinTest, BonusVideoNotEarnedChangesNothing) {
  for (Outcome outcome : {Outcome::CloseEarly, Outcome::Unavailable}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    // The reward of the previous round is still in the save, so gold is cleared to make 60 the
    // right total both times.
    Set(KeySave::Gold, 0);
    NextVideo(outcome);
    PanelWin* win = Win(5, 12);
    win->BtnGetX3->Click();
    Frames(3);
    EXPECT_EQ(Committed(KeySave::Gold), 60);
    EXPECT_TRUE(win->BtnGetX3->interactable);
    EXPECT_FALSE(Shown(win->CoinEffect));
    // Longer than the 1.5 s automatic leave, which shows that an unearned video does not start
    // that timer.
    Seconds(2.f);
    EXPECT_EQ(Count(EventID::BackHome), 0);  // still open, waiting for the player
    win->ClosePanel();
    Frames(1);
  }
}

TEST_F(PanelWinTest, OpeningPlaysTheWinSoundAndReportsTheLevelJustWon) {
  // The two level numbers differ so that a mix-up between the events would be caught. Both must be
  // the level just won, 12 and 7, not the next one.
  Set(KeySave::CurrentLevel, 7);
  Set(KeySave::CurrentLevelUI, 12);
  // Drops events recorded before the panel opens, since the test counts them exactly.
  analytics->Clear();
  Win(1, 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"win"});
  ASSERT_EQ(analytics->Events().size(), 2u);
  EXPECT_EQ(analytics->Events()[0].name, "level_ui");
  EXPECT_EQ(analytics->Events()[0].parameters,
            (std::vector<AnalyticsParameter>{{"level_pass_ui", 12.0}}));
  EXPECT_EQ(analytics->Events()[1].name, "level_pass");
  EXPECT_EQ(analytics->Events()[1].parameters,
            (std::vector<AnalyticsParameter>{{"level_pass_ingame", 7.0}}));
}

TEST_F(PanelWinTest, SkinBarMovesTwentyFivePointsAPointEveryFiftyMillisecondsAndOffersAFullBar) {
  struct Case {
    int saved;
    int firstShown;  // after the first step
    int end;
    bool offer;
  };
  // The goal is the saved value plus 25, held at 100: 0 goes to 25 and 80 goes to 100 instead of
  // 105. A bar saved at 100 has no step to make but must still lead to the offer.
  for (const Case& c : {Case{0, 1, 25, false}, Case{80, 81, 100, true}, Case{99, 100, 100, true},
                        Case{100, 100, 100, true}}) {
    SCOPED_TRACE(c.saved);
    Set(KeySave::CurPercentLoadSkin, c.saved);
    PanelWin* win = Win(1, 0);
    EXPECT_EQ(win->curIndexSkin, 2);  // the lowest skin not owned
    EXPECT_EQ(win->mark, c.end);
    Frames(3);  // 0.06 s: the first step
    EXPECT_EQ(Str(win->txtLoadPercent), std::to_string(c.firstShown) + "%");
    Seconds(0.6f);
    // About 0.66 s have passed, some 13 steps. The bars from 0 and 80 need 25 and 20 steps and are
    // still moving, while the one from 99 has already stopped and saved, so it is left out.
    if (c.end - c.saved > 10) {
      EXPECT_EQ(Committed(KeySave::CurPercentLoadSkin), c.saved);  // saved when the bar stops
    }
    Seconds(1.f);  // 25 steps of 0.05 s have passed
    EXPECT_EQ(Str(win->txtLoadPercent), std::to_string(c.end) + "%");
    EXPECT_FLOAT_EQ(win->imgLoadPercent->fillAmount, c.end / 100.f);
    EXPECT_EQ(Committed(KeySave::CurPercentLoadSkin), c.end);
    Seconds(0.4f);  // the offer comes 0.3 s after a full bar
    EXPECT_EQ(Shown(win->GGetCube), c.offer);
    // The bar and the offer replace each other, so just one of them may be visible.
    EXPECT_EQ(Shown(win->GLoadCube), !c.offer);
    if (c.offer) {
      EXPECT_TRUE(Shown(win->btnGetCube));
      EXPECT_FALSE(Shown(win->txtComingsoon));
      EXPECT_EQ(win->imgCubePreview->sprite, win->spritesSkin[2]);
    }
    win->ClosePanel();
    Frames(1);
  }
}

TEST_F(PanelWinTest, ClosingWhileTheBarRunsSavesNoProgress) {
  Set(KeySave::CurPercentLoadSkin, 40);
  PanelWin* win = Win(1, 0);
  // About ten of the 25 steps have run, so the bar shows progress that is not saved yet. The 2 s
  // after closing would be enough for it to finish if it kept running.
  Seconds(0.5f);
  win->ClosePanel();
  Seconds(2.f);
  EXPECT_EQ(Committed(KeySave::CurPercentLoadSkin), 40);
}

TEST_F(PanelWinTest, EverySkinOwnedShowsComingSoonAndLeavesTheProgressAlone) {
  ArrayPrefs::SetIntArray(KeySave::SkinOwn, std::vector<int32_t>(11, 1));
  Set(KeySave::CurPercentLoadSkin, 40);
  PanelWin* win = Win(1, 0);
  EXPECT_FALSE(Shown(win->GLoadCube));
  EXPECT_TRUE(Shown(win->GGetCube));
  EXPECT_FALSE(Shown(win->btnGetCube));
  EXPECT_TRUE(Shown(win->txtComingsoon));
  EXPECT_EQ(win->imgCubePreview->sprite, win->spriteComingSoon);
  Seconds(3.f);
  // A bar that still ran would have stored 65 by now.
  EXPECT_EQ(Committed(KeySave::CurPercentLoadSkin), 40);
}

TEST_F(PanelWinTest, GettingTheOfferedSkinOwnsItResetsTheBarAndTheNextWinAimsFurther) {
  // An old save with a short array: the missing skins are not owned.
  ArrayPrefs::SetIntArray(KeySave::SkinOwn, {1});
  Set(KeySave::CurPercentLoadSkin, 100);
  Set(KeySave::CurrentSkin, 0);
  PanelWin* win = Win(1, 0);
  EXPECT_EQ(win->curIndexSkin, 1);
  // The bar is full from the start, so this only has to outlast the 0.3 s before the offer.
  Seconds(0.5f);
  ASSERT_TRUE(Shown(win->btnGetCube));
  win->btnGetCube->Click();
  Frames(2);
  saves.Reopen();
  EXPECT_EQ(ArrayPrefs::GetIntArray(KeySave::SkinOwn),
            (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Saved(KeySave::CurPercentLoadSkin), 0);
  EXPECT_EQ(Saved(KeySave::CurrentSkin), 0);  // owned, not worn
  EXPECT_FALSE(Shown(win->btnGetCube));
  EXPECT_TRUE(Shown(win->txtComingsoon));
  EXPECT_EQ(Notice(*win), "Received");
  EXPECT_EQ(noti->txtContent->text, "Congratulations, you got the new skin!!!");
  // The first panel has to be gone before the next opens. That one reads the changed saves: skin 1
  // is owned now, so it aims at 2, and the emptied bar aims at 0 + 25.
  win->ClosePanel();
  Frames(1);

  PanelWin* next = Win(1, 0);
  EXPECT_EQ(next->curIndexSkin, 2);
  EXPECT_EQ(next->mark, 25);
}

TEST_F(PanelWinTest, SkinVideoNotEarnedLeavesTheOfferStanding) {
  Set(KeySave::CurPercentLoadSkin, 100);
  NextVideo(Outcome::CloseEarly);
  PanelWin* win = Win(1, 0);
  Seconds(0.5f);
  win->btnGetCube->Click();
  Frames(3);
  EXPECT_TRUE(Shown(win->btnGetCube));
  EXPECT_EQ(Committed(KeySave::CurPercentLoadSkin), 100);
  saves.Reopen();
  // Index 2 is the skin on offer, the lowest one missing from the fixture's list.
  EXPECT_EQ(ArrayPrefs::GetIntArray(KeySave::SkinOwn)[2], 0);
}

}  // namespace
}  // namespace stackrunner
