#include "app/common/AppSession.h"

#include <cassert>
#include <utility>

#include "app/common/SponsorOverlay.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsBackend.h"
#include "game/GameComponents.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/OutboxAnalyticsSink.h"
#include "game/services/OverlayRewardedVideo.h"
#include "game/services/SocialEventService.h"

AppSession::AppSession(Options options) {
  assert(engine::Engine::Current() != nullptr && "create the engine before the AppSession");
  assert(options.prefs && "AppSession needs a prefs backend");
  engine::Settings::Load();
  engine::Platform::ApplySettings();
  if (options.quality >= 0) engine::Platform::SetQualityLevel(options.quality);
  engine::Platform::SetSystemOpenerEnabled(true);
  stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());

  prefs_ = std::make_unique<engine::PrefStore>(std::move(options.prefs));
  engine::PrefStore::SetCurrent(prefs_.get());

  video_ = std::make_shared<stackrunner::OverlayRewardedVideo>();
  stackrunner::AdsManager::SetProvider(video_);
  stackrunner::AnalyticsService::SetSink(std::make_shared<stackrunner::OutboxAnalyticsSink>(
      options.outboxDir / stackrunner::OutboxAnalyticsSink::kFileName));
  stackrunner::SocialEventService::SetSink(std::make_shared<stackrunner::OutboxAnalyticsSink>(
      options.outboxDir / "social-outbox.jsonl"));
  overlay_ = std::make_unique<SponsorOverlay>(video_);
}

AppSession::~AppSession() {
  prefs_->Save();
  engine::PrefStore::SetCurrent(nullptr);
}

bool AppSession::StartSound() {
  if (soundStarted_) return true;
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (audio == nullptr) return false;
  soundStarted_ = audio->SetBackend(std::make_unique<engine::OpenAlAudioBackend>());
  return soundStarted_;
}

void AppSession::UpdateOverlay() {
  overlay_->Update();
}

void AppSession::NotifyPause(bool paused) {
  if (stackrunner::AdsManager* ads = stackrunner::AdsManager::instance.Get())
    ads->OnApplicationPause(paused);
}
