#pragma once
// HeadlessGame: the game as the headless runner starts it, in-process: an engine, the game's
// component types, the content folder, the service stand-ins (videos granted, events kept in
// memory) and the "Loading" scene, which boots to "GamePlay". The preference store is the
// caller's (made current before Boot).

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "game/GameComponents.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayController.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "game/services/ScriptedRewardedVideo.h"
#include "game/services/SocialEventService.h"

namespace reliability {

/// An analytics sink that only counts.
class CountingSink final : public stackrunner::IAnalyticsSink {
 public:
  void Send(const stackrunner::AnalyticsEvent&) override { ++sent; }
  void SetCollectionEnabled(bool) override {}
  long sent = 0;
};

class HeadlessGame {
 public:
  /// Content from `contentRoot` (the shipped content by default). With `keepEvents` false the
  /// analytics and social events are counted and dropped (long soaks).
  explicit HeadlessGame(const std::string& contentRoot = STACKRUNNER_CONTENT_DIR,
                        bool keepEvents = true) {
    ForgetInstances();
    engine_ = std::make_unique<engine::Engine>();
    engine::Resources::SetContentRoot(contentRoot);
    engine::Settings::Load();
    stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());
    stackrunner::AdsManager::SetProvider(std::make_shared<stackrunner::ScriptedRewardedVideo>());
    if (keepEvents) {
      stackrunner::AnalyticsService::SetSink(std::make_shared<stackrunner::MemoryAnalyticsSink>());
      stackrunner::SocialEventService::SetSink(
          std::make_shared<stackrunner::MemoryAnalyticsSink>());
    } else {
      stackrunner::AnalyticsService::SetSink(std::make_shared<CountingSink>());
      stackrunner::SocialEventService::SetSink(std::make_shared<CountingSink>());
    }
  }
  ~HeadlessGame() {
    engine::Input::ClearAxisOverride("Horizontal");
    engine_.reset();
    ForgetInstances();
    stackrunner::AdsManager::SetProvider(nullptr);
    stackrunner::AnalyticsService::SetSink(nullptr);
    stackrunner::SocialEventService::SetSink(nullptr);
    engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR);
    engine::Settings::Clear();
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  /// Asks for the "Loading" scene, as the app does at launch.
  void Boot() { engine_->Scenes().LoadScene("Loading"); }

  engine::Engine& Engine() { return *engine_; }

  /// The static single instances point at nothing (a previous engine's objects are gone).
  static void ForgetInstances() {
    stackrunner::GameManager::instance.Reset();
    stackrunner::GamePlayController::instance.Reset();
    stackrunner::MusicManager::instance.Reset();
    stackrunner::SoundManager::instance.Reset();
    stackrunner::AdsManager::instance.Reset();
    stackrunner::AnalyticsService::instance.Reset();
    stackrunner::SocialEventService::Instance.Reset();
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace reliability
