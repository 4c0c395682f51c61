/*
 * Checks that the ads, analytics and social services work when they are created from a content
 * template instead of by code. The test writes a template holding all three, instantiates it twice
 * and steps the engine, then expects the first object to own every instance. Content root,
 * settings, sink and provider are global, so they are set before the engine exists and put back
 * after it is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "game/GameComponents.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "game/services/ScriptedRewardedVideo.h"
#include "game/services/SocialEventService.h"
#include "tests/engine/prefs/PrefsTestFolder.h"

namespace stackrunner {
namespace {

// The three services on one object of a content template, as the loading scene holds them.
TEST(ServiceComponents, ServicesPlacedByContentComeUpWithOneInstanceEach) {
  prefs_test::TestFolder folder;
  std::filesystem::create_directories(folder.path() / "Resources");
  // The temporary stream closes at the end of this statement, so the template is complete on disk
  // before it is loaded.
  std::ofstream(folder.path() / "Resources" / "Services.json")
      << R"({"name": "Services", "components": [{"type": "AdsManager"},
            {"type": "AnalyticsService"}, {"type": "SocialEventService"}]})";
  // The content root is shared by the whole test program, so the old value is kept to be restored
  // at the end.
  const std::string previousRoot = engine::Resources::ContentRoot();
  engine::Resources::SetContentRoot(folder.path().string());
  engine::Settings::Set("adsAppKey", "85460dcd");
  engine::LogCapture log;
  auto sink = std::make_shared<MemoryAnalyticsSink>();
  AnalyticsService::SetSink(sink);
  AdsManager::SetProvider(std::make_shared<ScriptedRewardedVideo>());
  {
    // The block destroys the engine, and the services with it, before the sink and provider are
    // withdrawn below.
    engine::Engine engine;
    RegisterGameComponents(engine::ComponentRegistry::Global());
    RegisterGameComponents(engine::ComponentRegistry::Global());  // safe to call again
    engine::GameObject* first = engine::Resources::Instantiate("Services");
    ASSERT_NE(first, nullptr);
    engine::Resources::Instantiate("Services");  // a second copy removes itself
    engine.Step(0.02f);
    engine.Step(0.02f);
    ASSERT_TRUE(AdsManager::instance.IsLive());
    EXPECT_EQ(AdsManager::instance->GetGameObject(), first);
    EXPECT_EQ(AnalyticsService::instance->GetGameObject(), first);
    EXPECT_EQ(SocialEventService::Instance->GetGameObject(), first);
    EXPECT_EQ(engine.GetWorld().FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(sink->Events().size(), 1u);  // one app-open event
    // Covers everything since the capture began, so neither the repeated registration, the app key
    // nor the removal of the second copy may log an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  }
  engine::Settings::Remove("adsAppKey");
  engine::Resources::SetContentRoot(previousRoot);
  AnalyticsService::SetSink(nullptr);
  AdsManager::SetProvider(nullptr);
}

}  // namespace
}  // namespace stackrunner
