#pragma once
/// OverlayRewardedVideo: the desktop and web advertising service, a full-screen sponsor overlay
/// with a countdown in real time.
///
/// Watched to the end (the countdown reaches 0): ended, reward earned, then closed. Closed
/// early by the player (CloseEarly): closed only, no reward. No video is available while the
/// network is unreachable (Platform::IsNetworkReachable), while the setting "adsAvailable" is
/// false, or while the overlay is already up. The countdown stops while the app is paused.
/// This class only holds the overlay's state; the renderer draws it from Visible and
/// RemainingSeconds, and the app's input calls CloseEarly.

#include <string>

#include "game/services/IRewardedVideoProvider.h"

namespace stackrunner {

class OverlayRewardedVideo : public IRewardedVideoProvider {
 public:
  /// Default length of a sponsor video, seconds.
  static constexpr float kDefaultDurationSeconds = 5.0f;

  explicit OverlayRewardedVideo(float durationSeconds = kDefaultDurationSeconds);

  void Init(const std::string& appKey) override;
  void ValidateIntegration() override;
  bool IsAvailable() const override;
  void Show() override;
  void Tick(float unscaledSeconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }

  /// The player closes the overlay before the end: closed, no reward. Nothing when hidden.
  void CloseEarly();

  /// True while the overlay covers the screen.
  bool Visible() const { return visible_; }
  /// Real seconds left on the countdown (0 when hidden).
  float RemainingSeconds() const { return visible_ ? static_cast<float>(remaining_) : 0.f; }
  /// Whole seconds to show on the countdown (rounded up; 0 when hidden).
  int CountdownSeconds() const;
  float DurationSeconds() const { return duration_; }
  /// The last video shown was closed early (CloseEarly), not watched to its end.
  bool ClosedEarly() const { return closedEarly_; }
  bool Paused() const { return paused_; }
  bool Initialised() const { return initialised_; }

 private:
  float duration_;
  double remaining_ = 0.0;  // double: hundreds of frame steps add up without drift
  bool visible_ = false;
  bool closedEarly_ = false;
  bool paused_ = false;
  bool initialised_ = false;
};

}  // namespace stackrunner
