/*
 * Connects the game's requests for rewarded videos to one process-wide provider, which is created
 * on first use when none was set. Enabling subscribes the handlers, Start claims the instance slot
 * and then validates and initialises the provider, and Update drives the provider's clock. Its
 * reward and close notifications return through the handlers and meet in the `rewarded` flag,
 * which decides whether the stored callback runs. `service_` holds the provider last subscribed
 * to, so a later SetProvider does not redirect this component until it subscribes again.
 */
#include "game/services/AdsManager.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/time/Time.h"
#include "game/services/ScriptedRewardedVideo.h"

namespace stackrunner {
namespace {

std::shared_ptr<IRewardedVideoProvider>& ProviderSlot() {
  static std::shared_ptr<IRewardedVideoProvider> provider;
  return provider;
}

std::shared_ptr<IRewardedVideoProvider> SharedProvider() {
  std::shared_ptr<IRewardedVideoProvider>& slot = ProviderSlot();
  if (!slot) slot = std::make_shared<ScriptedRewardedVideo>();
  return slot;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

void AdsManager::SetProvider(std::shared_ptr<IRewardedVideoProvider> provider) {
  ProviderSlot() = std::move(provider);
}

IRewardedVideoProvider& AdsManager::Provider() {
  return *SharedProvider();
}

bool AdsManager::IsValidAppKey(std::string_view key) {
  if (key.size() != 8) return false;
  for (char c : key)
    if (!IsHexDigit(c)) return false;
  return true;
}

void AdsManager::OnEnable() {
  Subscribe();
}

void AdsManager::OnDisable() {
  Unsubscribe();
}

void AdsManager::Subscribe() {
  // Zero means not subscribed; the provider's ids start at 1.
  if (subscription_ != 0) return;
  service_ = SharedProvider();
  // The handlers stay in the provider after this call, so they look the component up through a Ref
  // on each notification, and one that finds null does nothing.
  engine::Ref<AdsManager> self(this);
  RewardedVideoEvents events;
  events.rewardEarned = [self](int amount, const std::string& name) {
    if (AdsManager* m = self.Get()) m->HandleRewardEarned(amount, name);
  };
  events.closed = [self] {
    if (AdsManager* m = self.Get()) m->HandleClosed();
  };
  events.notice = [](RewardedVideoNotice notice, const std::string& detail) {
    engine::Log::Info(std::string("AdsManager: rewarded video ") + ToString(notice) + " (" +
                      detail + ")");
  };
  subscription_ = service_->Subscribe(std::move(events));
}

void AdsManager::Unsubscribe() {
  if (subscription_ == 0) return;
  service_->Unsubscribe(subscription_);
  // Only the id is reset: `service_` stays set, so later requests still reach the same provider.
  subscription_ = 0;
}

void AdsManager::Start() {
  // A duplicate leaves here, before it can initialise the shared provider a second time.
  if (!instance.ClaimPersistent(this)) return;

  appKey = engine::Settings::GetString(kAppKeySetting);
  engine::Log::Info("AdsManager: starting the rewarded video service");
  // Our stand-ins have no advertiser identifier; a real one would never be logged in full.
  engine::Log::Info("AdsManager: advertiser id: none (stand-in service)");
  if (!IsValidAppKey(appKey)) {
    // A 40-character key is logged as its first 32 characters plus "...".
    std::string shown = appKey.size() > 32 ? appKey.substr(0, 32) + "..." : appKey;
    engine::Log::Error(std::string("AdsManager: [") + engine::Settings::DefaultPath() + "] " +
                       kAppKeySetting + " \"" + shown +
                       "\" is not 8 hexadecimal characters (like \"85460dcd\"); set it in "
                       "content/settings.json. The stand-in service starts anyway");
  }
  // Subscribes before the two calls below, so notices they raise already have a handler.
  if (!service_) Subscribe();
  service_->ValidateIntegration();
  service_->Init(appKey);
  rewarded = false;
}

void AdsManager::Update() {
  // The provider is shared, so a second ticking manager would advance its time twice per frame.
  if (instance.Get() == this && service_) service_->Tick(engine::Time::UnscaledDeltaTime());
}

void AdsManager::ShowRewardBasedVideo(std::function<void()> cb) {
  callback = std::move(cb);
  IRewardedVideoProvider& service = service_ ? *service_ : Provider();
  if (service.IsAvailable()) {
    service.Show();
    return;
  }
  engine::Log::Info("AdsManager: no rewarded video available; nothing shown");
}

bool AdsManager::IsVideoRewardReady() const {
  const IRewardedVideoProvider& service = service_ ? *service_ : Provider();
  return engine::Platform::IsNetworkReachable() && service.IsAvailable();
}

void AdsManager::OnApplicationPause(bool isPaused) {
  engine::Log::Info(std::string("AdsManager: application ") + (isPaused ? "paused" : "resumed"));
  IRewardedVideoProvider& service = service_ ? *service_ : Provider();
  service.SetPaused(isPaused);
}

void AdsManager::HandleRewardEarned(int amount, const std::string& name) {
  engine::Log::Info("AdsManager: reward earned: " + std::to_string(amount) + " " + name);
  rewarded = true;
}

void AdsManager::HandleClosed() {
  if (!rewarded) return;
  // Cleared before the callback runs; a second close without a new reward then stops at the check
  // above, although `callback` is still stored.
  rewarded = false;
  if (callback) callback();
}

}  // namespace stackrunner
