/*
 * Connects the engine's global hooks to objects the session owns, and disconnects them at the end.
 * The constructor loads the settings first, then publishes the save store, then builds one outbox
 * sink that serves both analytics and social events. Each frame goes through the sponsor video,
 * which decides whether the game steps, and the overlay is updated afterwards. The destructor
 * clears the hooks while the objects behind them still exist.
 */
#include "app/common/AppSession.h"

#include <cassert>
#include <utility>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/net/HttpTransport.h"
#include "engine/outbox/MemoryEventOutbox.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsBackend.h"
#include "game/GameComponents.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsOutboxSink.h"
#include "game/services/AnalyticsService.h"
#include "game/services/OverlayRewardedVideo.h"
#include "game/services/SocialEventService.h"
#include "game/services/SponsorVideo.h"

AppSession::AppSession(Options options) {
  assert(engine::Engine::Current() != nullptr && "create the engine before the AppSession");
  assert(options.prefs && "AppSession needs a prefs backend");
  engine::Settings::Load();
  engine::Platform::ApplySettings();
  if (options.quality >= 0) engine::Platform::SetQualityLevel(options.quality);
  engine::Platform::SetSystemOpenerEnabled(true);
  stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());

  // The store takes over the backend, leaving options.prefs empty; the global hook only borrows
  // the store.
  prefs_ = std::make_unique<engine::PrefStore>(std::move(options.prefs));
  engine::PrefStore::SetCurrent(prefs_.get());

  // One outbox for both services: one sequence of numbers per install.
  if (!options.outbox) options.outbox = std::make_unique<engine::MemoryEventOutbox>();
  // Must precede OptionsFromSettings below, which reads the settings to configure the sink.
  if (!options.analyticsEndpoint.empty())
    engine::Settings::Set("analytics.endpoint", options.analyticsEndpoint);
  analytics_ = std::make_shared<stackrunner::AnalyticsOutboxSink>(
      std::move(options.outbox),
      stackrunner::AnalyticsOutboxSink::OptionsFromSettings(options.platform),
      std::move(options.transport));
  stackrunner::AnalyticsService::SetSink(analytics_);
  stackrunner::SocialEventService::SetSink(analytics_);
  sponsor_ = std::make_unique<stackrunner::SponsorVideo>();
}

// The sinks are unhooked first, then the saves are written while the store is still current. The
// members are destroyed after this body, when the hooks no longer point at them.
AppSession::~AppSession() {
  stackrunner::AnalyticsService::SetSink(nullptr);
  stackrunner::SocialEventService::SetSink(nullptr);
  prefs_->Save();
  engine::PrefStore::SetCurrent(nullptr);
}

bool AppSession::StartSound() {
  if (soundStarted_) return true;
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (audio == nullptr) return false;
  // A failed start leaves the flag false, so a later call tries again with a new backend.
  soundStarted_ = audio->SetBackend(std::make_unique<engine::OpenAlAudioBackend>());
  return soundStarted_;
}

stackrunner::OverlayRewardedVideo& AppSession::Video() {
  return sponsor_->Video();
}

void AppSession::StepGame(float dt) {
  sponsor_->StepGame(engine::Engine::Get(), dt);
}

bool AppSession::GameInBackground() const {
  return sponsor_->InBackground();
}

void AppSession::UpdateOverlay() {
  sponsor_->UpdateOverlay();
}

void AppSession::NotifyPause(bool paused) {
  // The wrapper may not exist at this moment; the pause is then dropped, not kept for later.
  if (stackrunner::AdsManager* ads = stackrunner::AdsManager::instance.Get())
    ads->OnApplicationPause(paused);
}
