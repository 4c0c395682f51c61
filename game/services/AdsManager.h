#pragma once
/// AdsManager: the app's one wrapper over the advertising service (rewarded videos).
///
/// A caller asks ShowRewardBasedVideo(cb); cb runs only once a video was watched to its
/// reward, inside the service's "closed" notification:
/// - request: `callback` = cb; if a video is available it is shown, else one log line and
///   nothing else (cb stays stored, never runs by itself);
/// - reward earned: `rewarded` = true;
/// - closed: if `rewarded`, then `rewarded` = false and the stored `callback` runs.
/// So reward-then-close runs cb once, close-before-reward runs nothing, and a second request
/// replaces the first so only the second can run. A reward reported after its close leaves
/// `rewarded` true, and the next close runs whatever action is stored then.
/// The manager neither pauses the game nor the music around a video.
///
/// Lifetime: created in the loading scene; at Start the first one becomes `instance` and
/// survives scene loads, any later one destroys its own object. The service stand-in is
/// chosen by the app with SetProvider before the manager starts (default: a headless
/// ScriptedRewardedVideo that grants). The app key comes from the setting "adsAppKey"; a key
/// that is not 8 hexadecimal characters is reported at Start (the stand-ins still run).
/// The live instance ticks the service once per frame with the real frame time.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"
#include "game/services/IRewardedVideoProvider.h"

namespace stackrunner {

class AdsManager : public engine::Component {
 public:
  static constexpr const char* kTypeName = "AdsManager";
  /// The setting that holds the app key.
  static constexpr const char* kAppKeySetting = "adsAppKey";

  /// The one live wrapper (empty until a manager started).
  static inline engine::InstanceSlot<AdsManager> instance;
  /// The app's key at the advertising service, read from the settings at Start.
  static inline std::string appKey;

  /// Chooses the service for managers that start from now on; null restores the default.
  static void SetProvider(std::shared_ptr<IRewardedVideoProvider> provider);
  /// The service in use (created on first use when none was set).
  static IRewardedVideoProvider& Provider();
  /// True for exactly 8 hexadecimal characters (either case).
  static bool IsValidAppKey(std::string_view key);

  /// Requests a rewarded video whose completion (reward earned, then closed) runs `cb`.
  void ShowRewardBasedVideo(std::function<void()> cb);
  /// True when the network is reachable and the service has a video available.
  bool IsVideoRewardReady() const;
  /// The app went to the background (true) or returned (false): logged and passed on.
  void OnApplicationPause(bool isPaused);

  /// Whether the reward of the video now showing was reported (for tests and traces).
  bool Rewarded() const { return rewarded; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  const char* TypeName() const override { return kTypeName; }

 private:
  void Subscribe();
  void Unsubscribe();
  void HandleRewardEarned(int amount, const std::string& name);
  void HandleClosed();

  std::function<void()> callback;
  bool rewarded = false;
  std::shared_ptr<IRewardedVideoProvider> service_;  // the one subscribed to
  int subscription_ = 0;
};

}  // namespace stackrunner
