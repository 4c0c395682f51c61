#pragma once
/// IRewardedVideoProvider: the advertising service behind AdsManager, as the game sees it.
///
/// The service shows a rewarded video on request and later reports, through the subscribed
/// handlers, that the player earned the reward and that the video closed (plus log-only
/// notices). Notifications are delivered on the main thread, from Tick, which AdsManager
/// calls once per frame with the real seconds of the frame; Show itself reports nothing but
/// notices. Implementations: ScriptedRewardedVideo (headless, the outcome is chosen by a test
/// or scenario) and OverlayRewardedVideo (desktop and web, a sponsor overlay with a countdown).
/// Subscriptions work like events: every subscriber gets every notification, in subscription
/// order; a handler may unsubscribe (itself or others) while being called.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stackrunner {

/// Notifications that are only written to the log.
enum class RewardedVideoNotice { Opened, Started, Ended, Clicked, ShowFailed, AvailabilityChanged };

/// Name of a notice for the log ("opened", "show failed"...).
const char* ToString(RewardedVideoNotice notice);

/// The handlers one subscriber gives; any may be empty.
struct RewardedVideoEvents {
  /// The player earned the reward of the video showing: its amount and name.
  std::function<void(int amount, const std::string& name)> rewardEarned;
  /// The video closed (watched or not).
  std::function<void()> closed;
  /// A log-only notice with a short detail text.
  std::function<void(RewardedVideoNotice notice, const std::string& detail)> notice;
};

class IRewardedVideoProvider {
 public:
  virtual ~IRewardedVideoProvider() = default;

  /// Starts the service with the app's key (no user id, no list of ad formats).
  virtual void Init(const std::string& appKey) = 0;
  /// Logs a diagnostic of the integration.
  virtual void ValidateIntegration() = 0;
  /// True when a rewarded video can be shown now.
  virtual bool IsAvailable() const = 0;
  /// Shows a rewarded video; reports ShowFailed when none is available.
  virtual void Show() = 0;
  /// Advances the service by `unscaledSeconds` of real time and delivers what is due.
  virtual void Tick(float unscaledSeconds) = 0;
  /// The app went to the background (true) or came back (false).
  virtual void SetPaused(bool paused) = 0;

  /// Adds a subscriber; returns its id for Unsubscribe.
  int Subscribe(RewardedVideoEvents events);
  void Unsubscribe(int id);
  int SubscriberCount() const { return static_cast<int>(subscribers_.size()); }

 protected:
  void EmitRewardEarned(int amount, const std::string& name);
  void EmitClosed();
  void EmitNotice(RewardedVideoNotice notice, const std::string& detail);

 private:
  struct Subscriber {
    int id;
    std::shared_ptr<const RewardedVideoEvents> events;
  };
  /// Snapshot of the subscribers, so handlers may (un)subscribe while being called.
  std::vector<Subscriber> Snapshot() const { return subscribers_; }
  bool IsSubscribed(int id) const;

  std::vector<Subscriber> subscribers_;
  int nextId_ = 1;
};

}  // namespace stackrunner
