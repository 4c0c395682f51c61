/*
 * Exercises the rating dialog: pressing a star sets the rating, redraws the row and decides
 * between the store page and the feedback form. Four or five stars lead to Confirm and the store
 * address; one to three lead to the form, whose text goes to the social sink. Closing takes effect
 * on the next frame, so a test checks the panel's own state first, then steps and asks a Ref
 * whether it is gone. Opened addresses and sent events are recorded in memory.
 */
#include "game/ui/panels/PanelRate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/panels/PanelScene.h"

namespace stackrunner {
namespace {

class PanelRateTest : public ::testing::Test, public panel_test::PanelScene {
 protected:
  PanelRate* Rate() { return OpenPanel<PanelRate>("UI/PanelRate"); }
  // The index counts from 0, so index 2 gives three stars. The button sits on the same object as
  // the star's image.
  static void PressStar(PanelRate& r, int index) {
    r.ImgbtnStar[index]->GetComponent<engine::Button>()->Click();
  }
  // "*" for a lit star, "." for an unlit one.
  static std::string Stars(const PanelRate& r) {
    std::string s;
    // A star counts as lit only if it carries spriteStarOn; any other sprite gives a dot.
    for (const auto& star : r.ImgbtnStar) s += star->sprite == r.spriteStarOn ? '*' : '.';
    return s;
  }
  static bool Interactable(const engine::Ref<engine::Button>& b) { return b->interactable; }
};

TEST_F(PanelRateTest, OpensWithNoStarsAndConfirmUnavailable) {
  PanelRate* rate = Rate();
  EXPECT_EQ(rate->StarNum, 0);
  EXPECT_EQ(Stars(*rate), ".....");
  EXPECT_TRUE(Shown(rate->btnConfirm));
  // With no star chosen the button is visible but cannot be pressed; it becomes usable with a
  // rating of four or more.
  EXPECT_FALSE(Interactable(rate->btnConfirm));
  EXPECT_FALSE(Shown(rate->btnShowSendFB));
  EXPECT_TRUE(Shown(rate->RateStar));
  EXPECT_FALSE(Shown(rate->SendFeedBack));
  // Stars() tells lit from unlit by the sprite, so its result means nothing unless the two differ.
  EXPECT_NE(rate->spriteStarOn, rate->spriteStarOff);
}

TEST_F(PanelRateTest, EachStarPressRedrawsAllStarsAndPicksTheWayOn) {
  struct Case {
    int index;
    const char* stars;
    bool confirm, feedback;
    const char* message;
  };
  // One panel serves the four cases, so each press starts from the previous row: going from index
  // 4 to index 0 must also switch four stars off.
  PanelRate* rate = Rate();
  for (const Case& c :
       {Case{2, "***..", false, true, "That's bad. Would you like to give us some feed back"},
        Case{4, "*****", true, false, "Awesome! Let's do it!"},
        Case{0, "*....", false, true, "That's bad. Would you like to give us some feed back"},
        Case{3, "****.", true, false, "Awesome! Let's do it!"}}) {
    SCOPED_TRACE(c.index);
    PressStar(*rate, c.index);
    EXPECT_EQ(rate->StarNum, c.index + 1);
    EXPECT_EQ(Stars(*rate), c.stars);
    EXPECT_EQ(Shown(rate->btnConfirm), c.confirm);
    if (c.confirm) {
      EXPECT_TRUE(Interactable(rate->btnConfirm));
    }
    EXPECT_EQ(Shown(rate->btnShowSendFB), c.feedback);
    EXPECT_EQ(rate->txtContent->text, c.message);
  }
}

TEST_F(PanelRateTest, FourStarsConfirmedOpenTheStorePageAndClose) {
  engine::LogCapture log;
  PanelRate* rate = Rate();
  const engine::Ref<PanelRate> alive(rate);
  // Index 3 is a rating of 4, the lowest that leads to the store.
  PressStar(*rate, 3);
  rate->btnConfirm->Click();
  // The phone store's address first; where no store app takes it, the same page on the web.
  EXPECT_EQ(engine::Platform::OpenedURLs(),
            (std::vector<std::string>{
                "market://details?id=com.studio.stackrunner",
                "https://play.google.com/store/apps/details?id=com.studio.stackrunner"}));
  Frames(1);
  EXPECT_FALSE(alive.IsLive());
  EXPECT_TRUE(social->Events().empty());
}

TEST_F(PanelRateTest, WithoutAPackageIdNoPageOpensAndThePanelStillCloses) {
  // The fixture has set the id already; it is removed before the panel opens.
  engine::Settings::Remove("storePackageId");
  engine::LogCapture log;
  PanelRate* rate = Rate();
  const engine::Ref<PanelRate> alive(rate);
  PressStar(*rate, 4);
  rate->Confirm();
  EXPECT_TRUE(engine::Platform::OpenedURLs().empty());
  // The missing id is reported exactly once, and the close below must not depend on a page having
  // opened.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "storePackageId is missing"), 1);
  Frames(1);
  EXPECT_FALSE(alive.IsLive());
}

TEST_F(PanelRateTest, LowRatingFeedbackIsSentOnlyWhenWritten) {
  PanelRate* rate = Rate();
  const engine::Ref<PanelRate> alive(rate);
  PressStar(*rate, 1);
  // This button lays the form over the stars, whereas Confirm() on a low rating hides them.
  rate->btnShowSendFB->Click();
  EXPECT_TRUE(Shown(rate->SendFeedBack));
  EXPECT_TRUE(Shown(rate->RateStar));  // the stars stay visible under the form

  rate->btnSendFeedBack->Click();  // empty: nothing happens, the form stays
  Frames(1);
  EXPECT_TRUE(alive.IsLive());
  EXPECT_TRUE(Shown(rate->SendFeedBack));
  EXPECT_TRUE(social->Events().empty());

  rate->FieldFeedBack->SetText("Too many walls");
  rate->btnSendFeedBack->Click();
  // Asserted, not just expected, because the next lines index into the events and must not run on
  // an empty list.
  ASSERT_EQ(social->Events().size(), 1u);
  EXPECT_EQ(social->Events()[0].name, "UserFeedBack");
  EXPECT_EQ(social->Events()[0].parameters,
            (std::vector<AnalyticsParameter>{{"Content", std::string("Too many walls")}}));
  Frames(1);
  EXPECT_FALSE(alive.IsLive());
  EXPECT_TRUE(engine::Platform::OpenedURLs().empty());
}

TEST_F(PanelRateTest, ConfirmBelowFourStarsSwapsTheStarsForTheForm) {
  PanelRate* rate = Rate();
  PressStar(*rate, 2);
  // Called directly because the confirm button is hidden at three stars.
  rate->Confirm();
  EXPECT_FALSE(Shown(rate->RateStar));
  EXPECT_TRUE(Shown(rate->SendFeedBack));
}

TEST_F(PanelRateTest, FeedbackIsAtMostFiveHundredCharacters) {
  PanelRate* rate = Rate();
  PressStar(*rate, 0);
  rate->ShowSendFB();
  EXPECT_EQ(rate->FieldFeedBack->characterLimit, PanelRate::kFeedbackLimit);
  // 600 characters go in and the event must carry the first 500: longer text is cut, not refused.
  rate->FieldFeedBack->SetText(std::string(600, 'a'));
  rate->SendMessageFeedBack();
  ASSERT_EQ(social->Events().size(), 1u);
  EXPECT_EQ(std::get<std::string>(social->Events()[0].parameters[0].value), std::string(500, 'a'));
}

TEST_F(PanelRateTest, ClosedFromTheFormTheNextOpeningStartsFromNoStars) {
  PanelRate* rate = Rate();
  const engine::Ref<PanelRate> alive(rate);
  PressStar(*rate, 2);
  rate->Confirm();
  // The form's own close button puts the star view back at once, before the object is removed.
  // Both views are therefore checked before the next frame, while the panel still exists.
  rate->btnClose1->Click();
  EXPECT_FALSE(Shown(rate->SendFeedBack));
  EXPECT_TRUE(Shown(rate->RateStar));
  Frames(1);
  EXPECT_FALSE(alive.IsLive());  // closed for good, like every dialog

  // A fresh instance from the template: the three stars of the closed panel must not carry over.
  PanelRate* again = Rate();
  EXPECT_EQ(again->StarNum, 0);
  EXPECT_EQ(Stars(*again), ".....");
  EXPECT_TRUE(Shown(again->RateStar));
  EXPECT_FALSE(Shown(again->SendFeedBack));
  again->btnClose->Click();
  Frames(1);
  EXPECT_TRUE(social->Events().empty());
}

}  // namespace
}  // namespace stackrunner
