/*
 * Checks the revival offer: a five-second countdown that ends in a Lose event unless the player
 * declines first or earns a revival by video. Clicking revive freezes the countdown before the
 * video's result is known, and a granted video posts Revival. Once an outcome is chosen, the panel
 * stays for about 0.1 s before removal, and a late click, timer or video must not post a second
 * one. The tests therefore count events well past the point where the timer would have run out.
 */
#include "game/ui/panels/PanelReturnCheckPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/panels/PanelScene.h"

namespace stackrunner {
namespace {

using panel_test::Outcome;

class PanelReturnCheckPointTest : public ::testing::Test, public panel_test::PanelScene {
 protected:
  PanelReturnCheckPoint* Revival() {
    return OpenPanel<PanelReturnCheckPoint>("UI/PanelReturnCheckPoint");
  }
};

// Needs no scene, since the rounding is a static function.
TEST(PanelReturnCheckPointRounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float seconds;
    int shown;
  };
  // Ties go to the even number: 4.5 and 3.5 both show 4, while 2.5 shows 2. On the countdown this
  // leaves "5" for only the first half second and "0" for the last. A time just below zero also
  // shows 0.
  for (const Case& c : {Case{5.f, 5}, Case{4.51f, 5}, Case{4.5f, 4}, Case{3.5f, 4}, Case{2.5f, 2},
                        Case{1.49f, 1}, Case{0.5f, 0}, Case{0.01f, 0}, Case{-0.3f, 0}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(PanelReturnCheckPoint::RoundHalfToEven(c.seconds), c.shown);
  }
}

TEST_F(PanelReturnCheckPointTest, CountdownShowsFiveToZeroInRealTimeThenPostsOneLose) {
  PanelReturnCheckPoint* panel = Revival();
  const engine::Ref<PanelReturnCheckPoint> alive(panel);
  engine::Time::SetTimeScale(0.f);  // the countdown runs in real time
  std::vector<std::string> labels;
  // Starts above the first fill so that the first comparison cannot count as a rise.
  float lastFill = 2.f;
  bool fillNeverRose = true;
  // At most 300 frames, or 6 s, so the loop still ends if no Lose arrives.
  for (int frame = 0; frame < 300 && Count(EventID::Lose) == 0; ++frame) {
    if (labels.empty() || labels.back() != panel->txtCoundown->text)
      labels.push_back(panel->txtCoundown->text);
    if (panel->imgCountDown->fillAmount > lastFill) fillNeverRose = false;
    lastFill = panel->imgCountDown->fillAmount;
    if (panel->timer > 4.5f) {
      EXPECT_EQ(panel->txtCoundown->text, "5");
    }
    Frames(1);
  }
  // The loop stops as soon as Lose is counted, before it can record a label changed in that last
  // frame.
  if (labels.back() != panel->txtCoundown->text) labels.push_back(panel->txtCoundown->text);
  EXPECT_EQ(labels, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  EXPECT_TRUE(fillNeverRose);
  EXPECT_LE(panel->imgCountDown->fillAmount, 0.f);
  // Two frames run before the loop, one in the fixture and one in opening the panel: 5 + 2 * 0.02
  // = 5.04 s.
  EXPECT_NEAR(engine::Time::UnscaledTime(), 5.f + 2 * panel_test::kFrame, 0.03f);
  EXPECT_EQ(Count(EventID::Lose), 1);
  Seconds(0.06f);
  EXPECT_TRUE(alive.IsLive());  // removed 0.1 s after the end
  Seconds(0.06f);
  EXPECT_FALSE(alive.IsLive());
  EXPECT_EQ(Count(EventID::Lose), 1);
}

TEST_F(PanelReturnCheckPointTest, DeclineAfterTwoAndAHalfSecondsPostsOneLose) {
  PanelReturnCheckPoint* panel = Revival();
  const engine::Ref<PanelReturnCheckPoint> alive(panel);
  Seconds(1.9f);
  EXPECT_FALSE(Shown(panel->btnNoThank));  // hidden for the first 2 s
  Seconds(0.6f);
  ASSERT_TRUE(Shown(panel->btnNoThank));
  panel->btnNoThank->Click();
  panel->btnNoThank->Click();  // a second press while it closes
  EXPECT_FALSE(panel->bFilling);
  EXPECT_EQ(Count(EventID::Lose), 1);
  Seconds(0.06f);
  EXPECT_TRUE(alive.IsLive());
  Seconds(0.06f);
  EXPECT_FALSE(alive.IsLive());
  // Takes the total beyond five seconds, when a countdown still running would post a second Lose.
  Seconds(4.f);
  EXPECT_EQ(Count(EventID::Lose), 1);
  EXPECT_EQ(Count(EventID::Revival), 0);
}

TEST_F(PanelReturnCheckPointTest, WatchedVideoSetsTheCheckpointLoadBeforeRevivalAndNeverLoses) {
  bool loadSetWhenPosted = false;
  // Copies the flag while Revival is being posted; a check afterwards could not show that it was
  // set first.
  EventDispatcherExtension::RegisterListener(
      nullptr, EventID::Revival, [this, &loadSetWhenPosted](engine::Component*, const std::any&) {
        loadSetWhenPosted = controller->loadFromCheckPoint;
      });
  // Cleared so that a true value can only come from the panel.
  controller->loadFromCheckPoint = false;
  PanelReturnCheckPoint* panel = Revival();
  const engine::Ref<PanelReturnCheckPoint> alive(panel);
  Seconds(1.f);
  panel->btnRevival->Click();
  EXPECT_FALSE(panel->bFilling);
  Frames(2);
  EXPECT_EQ(Count(EventID::Revival), 1);
  EXPECT_TRUE(loadSetWhenPosted);
  Seconds(0.12f);
  EXPECT_FALSE(alive.IsLive());
  Seconds(6.f);
  EXPECT_EQ(Count(EventID::Lose), 0);
  EXPECT_EQ(Count(EventID::Revival), 1);
}

TEST_F(PanelReturnCheckPointTest, WithoutAWatchedVideoTheCountdownStaysFrozenUntilDeclined) {
  for (Outcome outcome : {Outcome::Unavailable, Outcome::CloseEarly}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    // The previous pass ended with a Lose, which would spoil the checks for an empty journal.
    posted.clear();
    controller->loadFromCheckPoint = false;
    NextVideo(outcome);
    PanelReturnCheckPoint* panel = Revival();
    Seconds(1.f);
    panel->btnRevival->Click();
    // Taken after the click, so the timer must keep exactly this value; no tolerance is needed.
    const float frozen = panel->timer;
    const std::string label = panel->txtCoundown->text;
    Seconds(6.f);
    EXPECT_EQ(panel->timer, frozen);
    EXPECT_EQ(panel->txtCoundown->text, label);
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(controller->loadFromCheckPoint);
    panel->btnNoThank->Click();  // the only way on
    EXPECT_EQ(posted, std::vector<EventID>{EventID::Lose});
    // Outlasts the removal delay, so the next outcome starts without the old panel.
    Seconds(0.2f);
  }
}

TEST_F(PanelReturnCheckPointTest, RevivalIgnoredOnceTheOfferWasDeclined) {
  PanelReturnCheckPoint* panel = Revival();
  // Both methods are called within one frame, while the declined panel still exists: the first
  // choice stands, and the checkpoint flag stays unset.
  panel->ClickNoThank();
  panel->Revival();  // a video finishing during the removal delay
  EXPECT_EQ(posted, std::vector<EventID>{EventID::Lose});
  EXPECT_FALSE(controller->loadFromCheckPoint);
}

}  // namespace
}  // namespace stackrunner
