#include "app/common/AppSession.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "app/common/SponsorOverlay.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpTransport.h"
#include "engine/outbox/MemoryEventOutbox.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsBackend.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsOutboxSink.h"
#include "game/services/AnalyticsService.h"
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
  // One outbox for both services: one sequence of numbers per install.
  if (!options.outbox) options.outbox = std::make_unique<engine::MemoryEventOutbox>();
  if (!options.analyticsEndpoint.empty())
    engine::Settings::Set("analytics.endpoint", options.analyticsEndpoint);
  analytics_ = std::make_shared<stackrunner::AnalyticsOutboxSink>(
      std::move(options.outbox),
      stackrunner::AnalyticsOutboxSink::OptionsFromSettings(options.platform),
      std::move(options.transport));
  stackrunner::AnalyticsService::SetSink(analytics_);
  stackrunner::SocialEventService::SetSink(analytics_);
  overlay_ = std::make_unique<SponsorOverlay>(video_);
}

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
  soundStarted_ = audio->SetBackend(std::make_unique<engine::OpenAlAudioBackend>());
  return soundStarted_;
}

void AppSession::StepGame(float dt) {
  engine::Engine& engine = engine::Engine::Get();
  dt = std::clamp(dt, 0.f, engine::kMaximumDeltaTime);
  // The frame that ends the video is stepped, so the video ends (and pays) inside it.
  const bool ends = video_->Visible() && video_->RemainingSeconds() <= dt;
  if (!background_.Follow(video_->Visible(), ends)) {
    engine.Step(dt);
    return;
  }
  // Only the overlay's press goes anywhere: its cover takes every press but the close
  // button's, so the game's own buttons and the joystick get none.
  if (engine::InputSystem* input = engine::InputSystem::Current()) input->SampleInput();
  video_->Tick(dt);
}

void AppSession::UpdateOverlay() {
  overlay_->Update();
  // No game frame lays the interface out meanwhile: the countdown is drawn from here.
  if (background_.InBackground())
    if (engine::UiSystem* ui = engine::UiSystem::Current()) ui->Refresh();
}

void AppSession::NotifyPause(bool paused) {
  if (stackrunner::AdsManager* ads = stackrunner::AdsManager::instance.Get())
    ads->OnApplicationPause(paused);
}
