/*
 * Steps an Engine by hand and checks how AdsManager ties a caller's action to a rewarded video:
 * when the action runs, when the reward flag stays set, and how network, settings and pause affect
 * it. Each test hands a provider to StartManager, asks the manager for a video and then advances
 * frames until that video closes. The scripted provider plays a chosen outcome, while the overlay
 * tests use a real countdown. Provider, settings and platform state are shared statically, so the
 * fixture resets them around each test.
 */
#include "game/services/AdsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "game/services/OverlayRewardedVideo.h"
#include "game/services/ScriptedRewardedVideo.h"

namespace stackrunner {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using Outcome = ScriptedRewardedVideo::Outcome;

// TearDown runs before the members are destroyed, so the provider is taken away while the engine
// still exists.
class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Clear();
    // The key has to be in place before StartManager, because the manager reads and checks it when
    // it starts.
    engine::Settings::Set("adsAppKey", "85460dcd");
    engine::Platform::ResetForTests();
  }
  void TearDown() override {
    AdsManager::SetProvider(nullptr);
    engine::Settings::Clear();
    engine::Platform::ResetForTests();
  }
  /// An AdsManager over `provider`, started.
  AdsManager* StartManager(std::shared_ptr<IRewardedVideoProvider> provider) {
    // The provider goes in before the component is added, so the manager finds it when the stepped
    // frame starts it.
    AdsManager::SetProvider(std::move(provider));
    auto* ads = GameObject::Create("Services")->AddComponent<AdsManager>();
    engine.Step(0.02f);
    return ads;
  }
  // One frame is 0.02 s, so 50 frames make one second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02f);
  }

  Engine engine;
  LogCapture log;
};

TEST_F(AdsManagerTest, ActionRunsOnlyWhenTheRewardCameBeforeTheClose) {
  struct Case {
    Outcome outcome;
    int runs;
    bool rewardedAfter;
    int shown;
  };
  // The close decides. With Grant the reward is already there, so the action runs and the flag is
  // used up. With RewardAfterClose the close finds no reward, so nothing runs and the late reward
  // leaves the flag set.
  for (const Case& c :
       {Case{Outcome::Grant, 1, false, 1}, Case{Outcome::CloseEarly, 0, false, 1},
        Case{Outcome::RewardAfterClose, 0, true, 1}, Case{Outcome::Unavailable, 0, false, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // The video closes on its third frame, which is why the checks below split the frames into 2
    // and 1.
    auto video = std::make_shared<ScriptedRewardedVideo>(c.outcome, 3);
    AdsManager* ads = StartManager(video);
    int runs = 0;
    ads->ShowRewardBasedVideo([&] { ++runs; });
    Frames(2);
    EXPECT_EQ(runs, 0);  // not before the video closes
    Frames(1);
    EXPECT_EQ(runs, c.runs);  // right at the close
    Frames(10);
    EXPECT_EQ(runs, c.runs);  // and once only
    EXPECT_EQ(ads->Rewarded(), c.rewardedAfter);
    EXPECT_EQ(video->ShowCount(), c.shown);
    // Removes this case's manager before the next one starts; otherwise the next would count as a
    // later copy and remove itself.
    engine::Object::Destroy(ads->GetGameObject());
    engine.Step(0.02f);
  }
}

TEST_F(AdsManagerTest, LateRewardLetsTheNextClosedVideoRunTheActionStoredThen) {
  auto video = std::make_shared<ScriptedRewardedVideo>(Outcome::RewardAfterClose, 1);
  AdsManager* ads = StartManager(video);
  int first = 0, second = 0;
  ads->ShowRewardBasedVideo([&] { ++first; });
  Frames(1);
  EXPECT_TRUE(ads->Rewarded());
  // The second video closes without a reward of its own, but the flag left by the first is still
  // set. That close therefore runs the action stored at the time, the second one, and clears the
  // flag.
  video->SetOutcome(Outcome::CloseEarly, 1);
  ads->ShowRewardBasedVideo([&] { ++second; });
  Frames(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(ads->Rewarded());
}

TEST_F(AdsManagerTest, SecondRequestReplacesTheFirstSoOnlyItCanRun) {
  auto video = std::make_shared<ScriptedRewardedVideo>(Outcome::Grant, 3);
  AdsManager* ads = StartManager(video);
  int first = 0, second = 0;
  ads->ShowRewardBasedVideo([&] { ++first; });
  Frames(1);
  // Only the stored action changes; no second video is started, so the show count stays at 1. The
  // first video's close on its third frame then runs the new action.
  ads->ShowRewardBasedVideo([&] { ++second; });  // the first video is still showing
  Frames(5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(video->ShowCount(), 1);
}

TEST_F(AdsManagerTest, NoVideoAvailableShowsNothingAndRunsNothing) {
  auto video = std::make_shared<ScriptedRewardedVideo>(Outcome::Unavailable);
  AdsManager* ads = StartManager(video);
  int runs = 0;
  // Drops what was logged during the start, so the count below covers this request alone.
  log.Clear();
  ads->ShowRewardBasedVideo([&] { ++runs; });
  Frames(5);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(video->Showing());
  EXPECT_EQ(log.Count(LogLevel::Info, "no rewarded video available"), 1);
  EXPECT_FALSE(ads->IsVideoRewardReady());
}

TEST_F(AdsManagerTest, ReadyNeedsTheNetworkAndAVideo) {
  AdsManager* ads = StartManager(std::make_shared<ScriptedRewardedVideo>(Outcome::Grant));
  EXPECT_TRUE(ads->IsVideoRewardReady());
  // The provider still has its video; losing the network alone is enough to make the answer false.
  engine::Platform::SetNetworkReachable(false);
  EXPECT_FALSE(ads->IsVideoRewardReady());
}

TEST_F(AdsManagerTest, StartInitialisesTheServiceWithTheAppKeySetting) {
  auto video = std::make_shared<ScriptedRewardedVideo>();
  StartManager(video);
  EXPECT_TRUE(video->Initialised());
  EXPECT_EQ(video->AppKey(), "85460dcd");
  EXPECT_EQ(AdsManager::appKey, "85460dcd");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AdsManagerTest, MalformedAppKeyIsReportedAtStart) {
  struct Case {
    const char* key;  // nullptr: the setting is missing
    bool reported;
  };
  // A key passes with exactly eight hex digits in either case. The failing ones have seven digits,
  // nine digits, a letter beyond f, no text, or no setting.
  for (const Case& c :
       {Case{"85460DCD", false}, Case{"0123abcd", false}, Case{"85460dc", true},
        Case{"85460dcd0", true}, Case{"85460dcg", true}, Case{"", true}, Case{nullptr, true}}) {
    SCOPED_TRACE(c.key ? c.key : "(missing)");
    // SetUp and the earlier cases leave a key behind, so the missing case has to remove it.
    if (c.key)
      engine::Settings::Set("adsAppKey", c.key);
    else
      engine::Settings::Remove("adsAppKey");
    log.Clear();
    auto video = std::make_shared<ScriptedRewardedVideo>();
    AdsManager* ads = StartManager(video);
    EXPECT_EQ(log.Count(LogLevel::Error, "adsAppKey"), c.reported ? 1 : 0);
    EXPECT_TRUE(video->Initialised());  // the stand-in still runs
    engine::Object::Destroy(ads->GetGameObject());
    engine.Step(0.02f);
  }
}

TEST_F(AdsManagerTest, OneInstanceSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  // A loader that just reports success lets LoadScene run without scene content.
  engine.Scenes().SetLoader([](const std::string&) { return true; });
  auto video = std::make_shared<ScriptedRewardedVideo>(Outcome::Grant, 1);
  AdsManager* first = StartManager(video);
  EXPECT_EQ(AdsManager::instance.Get(), first);
  engine.Scenes().LoadScene("GamePlay");
  engine.Step(0.02f);
  EXPECT_EQ(AdsManager::instance.Get(), first);

  // Held by a Ref because the copy destroys itself during the step, after which a raw pointer
  // could not be asked whether it is live.
  engine::Ref<GameObject> copy(GameObject::Create("Loading services"));
  copy->AddComponent<AdsManager>();
  engine.Step(0.02f);
  EXPECT_FALSE(copy.IsLive());
  EXPECT_EQ(AdsManager::instance.Get(), first);
  // The removed copy no longer hears the service; the instance still does.
  EXPECT_EQ(video->SubscriberCount(), 1);
  int runs = 0;
  first->ShowRewardBasedVideo([&] { ++runs; });
  Frames(2);
  EXPECT_EQ(runs, 1);
}

TEST_F(AdsManagerTest, ApplicationPauseIsPassedOnToTheService) {
  auto video = std::make_shared<ScriptedRewardedVideo>(Outcome::Grant, 2);
  AdsManager* ads = StartManager(video);
  int runs = 0;
  ads->ShowRewardBasedVideo([&] { ++runs; });
  // The video needs two frames. Five pass while paused without advancing it, and the two after the
  // pause close it.
  ads->OnApplicationPause(true);
  EXPECT_TRUE(video->Paused());
  Frames(5);
  EXPECT_EQ(runs, 0);
  ads->OnApplicationPause(false);
  Frames(2);
  EXPECT_EQ(runs, 1);
}

TEST_F(AdsManagerTest, OverlayCountsDownInRealTimeAndRewardsOnlyAWatchedVideo) {
  auto overlay = std::make_shared<OverlayRewardedVideo>(5.f);
  AdsManager* ads = StartManager(overlay);
  engine::Time::SetTimeScale(0.f);  // a paused game: the countdown still runs
  int runs = 0;
  ads->ShowRewardBasedVideo([&] { ++runs; });
  ASSERT_TRUE(overlay->Visible());
  EXPECT_EQ(overlay->CountdownSeconds(), 5);
  // 125 frames of 0.02 s leave 2.5 s, and the shown countdown rounds up to 3.
  Frames(125);  // 2.5 s
  EXPECT_NEAR(overlay->RemainingSeconds(), 2.5f, 1e-3f);
  EXPECT_EQ(overlay->CountdownSeconds(), 3);
  // Frame 249 is at 4.98 s, so the video is still open; the next frame reaches 5 s and closes it.
  Frames(124);
  EXPECT_TRUE(overlay->Visible());
  EXPECT_EQ(runs, 0);
  Frames(1);  // 5 s
  EXPECT_FALSE(overlay->Visible());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);  // the wrapper leaves the time scale alone

  // Adds 10 instead of 1, so a wrong run of this action would show as 11. The video is closed
  // after 2 s, and the 300 further frames go past its full 5 s.
  ads->ShowRewardBasedVideo([&] { runs += 10; });
  Frames(100);
  overlay->CloseEarly();
  Frames(300);
  EXPECT_FALSE(overlay->Visible());
  EXPECT_EQ(runs, 1);
}

TEST_F(AdsManagerTest, OverlayIsUnavailableWithoutNetworkOrWhenTheSettingSaysSo) {
  auto overlay = std::make_shared<OverlayRewardedVideo>();
  AdsManager* ads = StartManager(overlay);
  EXPECT_TRUE(overlay->IsAvailable());
  int runs = 0;
  // The network goes by the setting's override, or by the device going offline mid-session
  // (the browser's offline event), and comes back.
  const std::pair<void (*)(bool), const char*> ways[] = {
      {engine::Platform::SetNetworkReachable, "override"},
      {engine::Platform::SetDeviceOnline, "device"}};
  for (const auto& [setNetwork, way] : ways) {
    setNetwork(false);
    EXPECT_FALSE(overlay->IsAvailable()) << way;
    EXPECT_FALSE(ads->IsVideoRewardReady()) << way;
    ads->ShowRewardBasedVideo([&] { ++runs; });
    EXPECT_FALSE(overlay->Visible()) << way;
    setNetwork(true);
    EXPECT_TRUE(ads->IsVideoRewardReady()) << way;
    // The first way leaves an override of true behind, which has to go so that the device state
    // decides in the second round.
    engine::Platform::ClearNetworkOverride();
  }
  engine::Settings::Set("adsAvailable", false);
  ads->ShowRewardBasedVideo([&] { ++runs; });
  EXPECT_FALSE(overlay->Visible());
  // Requests refused while unavailable are not kept for later: none of the three actions runs.
  Frames(400);
  EXPECT_EQ(runs, 0);
  engine::Settings::Set("adsAvailable", true);
  EXPECT_TRUE(overlay->IsAvailable());
}

}  // namespace
}  // namespace stackrunner
