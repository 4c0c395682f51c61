/*
 * Checks the social service: its start, the feedback and level events it sends, and how it stops
 * and restarts game time. The fixture installs an in-memory sink and creates the service before
 * every test, so the tests begin with an initialised service and no recorded events. Time control
 * goes through the engine's global time scale, the rest through the sink and the log.
 */
#include "game/services/SocialEventService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "game/services/MemoryAnalyticsSink.h"

namespace stackrunner {
namespace {

using engine::Engine;
using engine::GameObject;

class SocialEventServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Platform::ResetForTests();
    SocialEventService::SetSink(sink);
    social = GameObject::Create("Services")->AddComponent<SocialEventService>();
  }
  void TearDown() override {
    SocialEventService::SetSink(nullptr);
    engine::Platform::ResetForTests();
  }

  Engine engine;
  // Constructed before SetUp creates the service, so the messages of its initialisation are
  // captured too.
  engine::LogCapture log;
  std::shared_ptr<MemoryAnalyticsSink> sink = std::make_shared<MemoryAnalyticsSink>();
  SocialEventService* social = nullptr;
};

TEST_F(SocialEventServiceTest, CreationInitialisesOneSurvivingInstance) {
  EXPECT_EQ(SocialEventService::Instance.Get(), social);
  EXPECT_TRUE(social->IsInitialized());
  EXPECT_TRUE(log.Contains("Successfuly init"));
  engine::Ref<GameObject> copy(GameObject::Create("Copy"));
  copy->AddComponent<SocialEventService>();
  engine.Scenes().SetLoader([](const std::string&) { return true; });
  engine.Scenes().LoadScene("GamePlay");
  engine.Step(0.02f);
  engine.Step(0.02f);
  EXPECT_FALSE(copy.IsLive());
  EXPECT_EQ(SocialEventService::Instance.Get(), social);
  // A count of one shows that the copy removed itself without initialising a second time.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "init"), 1);
}

// Feedback passes through unfiltered: three blanks are sent as three blanks, neither trimmed nor
// refused, and being offline stops nothing.
TEST_F(SocialEventServiceTest, FeedbackIsSentAsWrittenWhateverTheNetwork) {
  engine::Platform::SetNetworkReachable(false);
  social->SendFeedBack("   ");
  social->SendFeedBack("Too hard on level 3");
  ASSERT_EQ(sink->Events().size(), 2u);
  EXPECT_EQ(
      sink->Events()[0],
      (AnalyticsEvent{"social", "UserFeedBack", {{"Content", std::string("   ")}}, std::nullopt}));
  EXPECT_EQ(sink->Events()[1].parameters[0].value,
            (std::variant<double, std::string>(std::string("Too hard on level 3"))));
}

// The level number becomes part of the event name, so level 3 gives PlayLevel3 with no parameters
// and the value 1.0. A failed initialisation reported later switches posting off again, which is
// why level 4 leaves the count at one.
TEST_F(SocialEventServiceTest, PostLevelNeedsAnInitialisedService) {
  social->PostLevel(3);
  ASSERT_EQ(sink->Events().size(), 1u);
  EXPECT_EQ(sink->Events()[0], (AnalyticsEvent{"social", "PlayLevel3", {}, 1.0}));
  social->OnInitComplete(false);
  EXPECT_TRUE(log.Contains("Failed init"));
  social->PostLevel(4);
  EXPECT_EQ(sink->Events().size(), 1u);
}

// Showing the game sets the time scale to 1 and does not restore the earlier value. A game that
// the pause panel had stopped at 0 therefore runs again once it is shown.
TEST_F(SocialEventServiceTest, CoveringTheGameStopsTimeAndShowingItRestartsEvenFromAPause) {
  social->OnGameShown(false);
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);
  social->OnGameShown(true);
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
  engine::Time::SetTimeScale(0.f);  // the pause panel
  social->OnGameShown(true);
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

}  // namespace
}  // namespace stackrunner
