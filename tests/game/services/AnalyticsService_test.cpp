/*
 * Checks what AnalyticsService passes to its sink: the app-open event on creation, level events
 * with the numbers given by the caller, and which calls are dropped offline. A memory sink, shared
 * between fixture and service, records the events for comparison. It has to be installed before
 * the service is created, or the app-open event would miss it. Tests of later events clear the
 * sink after creation so that their counts start from zero.
 */
#include "game/services/AnalyticsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/core/KeySave.h"
#include "game/services/KeyEvent.h"
#include "game/services/KeyParam.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

using engine::Engine;
using engine::GameObject;

// The sink and the platform state are static and outlive a test, so TearDown puts both back.
class AnalyticsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Platform::ResetForTests();
    AnalyticsService::SetSink(sink);
  }
  void TearDown() override {
    AnalyticsService::SetSink(nullptr);
    engine::Platform::ResetForTests();
  }
  // Steps no frame; a test that expects a surplus copy to be gone has to step the engine itself.
  AnalyticsService* Create() {
    return GameObject::Create("Services")->AddComponent<AnalyticsService>();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : sink->Events()) names.push_back(e.name);
    return names;
  }

  // What the win and lose panels send when they open.
  static void SendWin(AnalyticsService& analytics) {
    // The number is read from the saves here, by the caller; the service only forwards it. The
    // level_ui event goes first, and the tests rely on that order.
    analytics.LogEventParams(KeyEvent::level_ui, KeyParam::level_pass_ui,
                             static_cast<double>(engine::Prefs::GetInt(KeySave::CurrentLevelUI)));
    analytics.LogEventParams(KeyEvent::level_pass, KeyParam::level_pass_ingame,
                             static_cast<double>(engine::Prefs::GetInt(KeySave::CurrentLevel)));
  }

  Engine engine;
  game_test::TestSaves saves;
  std::shared_ptr<MemoryAnalyticsSink> sink = std::make_shared<MemoryAnalyticsSink>();
};

TEST_F(AnalyticsServiceTest, CreationSendsAppOpenOnceAndLaterCopiesRemoveThemselves) {
  engine.Scenes().SetLoader([](const std::string&) { return true; });
  engine::Platform::SetNetworkReachable(false);  // the app-open event goes regardless
  AnalyticsService* first = Create();
  EXPECT_EQ(AnalyticsService::instance.Get(), first);
  engine.Step(0.02f);
  EXPECT_TRUE(sink->CollectionEnabled());
  engine.Scenes().LoadScene("GamePlay");
  engine.Step(0.02f);
  // The Ref is taken before the step, while the copy still exists, because the copy destroys
  // itself during that step.
  engine::Ref<GameObject> copy(Create()->GetGameObject());
  engine.Step(0.02f);
  EXPECT_FALSE(copy.IsLive());
  EXPECT_EQ(AnalyticsService::instance.Get(), first);
  // Two services were created and a scene was loaded, yet there is one event: the copy sends
  // nothing of its own.
  ASSERT_EQ(sink->Events().size(), 1u);
  EXPECT_EQ(sink->Events()[0], (AnalyticsEvent{"primary", "app_open", {}, std::nullopt}));
}

TEST_F(AnalyticsServiceTest, LevelEventsCarryTheSavedNumbersAndNeedTheNetwork) {
  // The two saved levels differ, so mixing up the keys would show in the values.
  engine::Prefs::SetInt(KeySave::CurrentLevel, 7);
  engine::Prefs::SetInt(KeySave::CurrentLevelUI, 12);
  AnalyticsService* analytics = Create();
  sink->Clear();

  SendWin(*analytics);
  ASSERT_EQ(sink->Events().size(), 2u);
  EXPECT_EQ(sink->Events()[0],
            (AnalyticsEvent{"primary", "level_ui", {{"level_pass_ui", 12.0}}, std::nullopt}));
  EXPECT_EQ(sink->Events()[1],
            (AnalyticsEvent{"primary", "level_pass", {{"level_pass_ingame", 7.0}}, std::nullopt}));

  sink->Clear();
  engine::Prefs::SetInt(KeySave::CurrentLevel, 4);
  analytics->LogEventParams(KeyEvent::level_fail, KeyParam::level_fail_ingame,
                            static_cast<double>(engine::Prefs::GetInt(KeySave::CurrentLevel)));
  ASSERT_EQ(sink->Events().size(), 1u);
  EXPECT_EQ(sink->Events()[0],
            (AnalyticsEvent{"primary", "level_fail", {{"level_fail_ingame", 4.0}}, std::nullopt}));

  // Offline by the override or by the device (the browser going offline mid-session): the
  // level events are dropped, the custom one goes; back online, they are sent again.
  for (void (*setNetwork)(bool) :
       {engine::Platform::SetNetworkReachable, engine::Platform::SetDeviceOnline}) {
    sink->Clear();
    setNetwork(false);
    SendWin(*analytics);
    analytics->LogEventParams(KeyEvent::level_fail, KeyParam::level_fail_ingame, 4.0);
    // Dropped as well: the network check applies to LogEventParams whatever the event name, with
    // text as with numbers.
    analytics->LogEventParams("custom", "text", std::string("value"));
    EXPECT_TRUE(sink->Events().empty());
    analytics->PostEventCustom("opened_shop");  // no network check
    EXPECT_EQ(Names(), (std::vector<std::string>{"opened_shop"}));
    setNetwork(true);
    // After the first round an override of true is still set and would hide the device state that
    // the second round switches.
    engine::Platform::ClearNetworkOverride();
    analytics->LogEventParams(KeyEvent::level_fail, KeyParam::level_fail_ingame, 4.0);
    // Events dropped while offline are not queued: after the return only the new level_fail is
    // added, with nothing replayed before it.
    EXPECT_EQ(Names(), (std::vector<std::string>{"opened_shop", "level_fail"}));
  }
}

TEST_F(AnalyticsServiceTest, TextParameterIsSentAsText) {
  AnalyticsService* analytics = Create();
  sink->Clear();
  analytics->LogEventParams("skin", "name", std::string("red"));
  ASSERT_EQ(sink->Events().size(), 1u);
  // Comparing the whole list also proves that no further parameter is added and that the value
  // stays a string.
  EXPECT_EQ(sink->Events()[0].parameters,
            (std::vector<AnalyticsParameter>{{"name", std::string("red")}}));
}

}  // namespace
}  // namespace stackrunner
