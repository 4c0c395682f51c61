/*
 * Runs a rewarded video as a plain countdown. Show arms it, Tick drains it with the seconds it is
 * handed, and it leaves the screen either when Tick reaches zero, with a reward, or through
 * CloseEarly, without one. Both exits clear visible_ before they emit, so the overlay already
 * counts as hidden when the close is announced.
 */
#include "game/services/OverlayRewardedVideo.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"

namespace stackrunner {
namespace {
constexpr int kRewardAmount = 1;
constexpr const char* kRewardName = "Reward";
constexpr const char* kAvailableSetting = "adsAvailable";
}  // namespace

// Zero, a negative length or NaN fails the comparison and falls back to the default 5 seconds.
OverlayRewardedVideo::OverlayRewardedVideo(float durationSeconds)
    : duration_(durationSeconds > 0.f ? durationSeconds : kDefaultDurationSeconds) {}

void OverlayRewardedVideo::Init(const std::string& /*appKey*/) {
  initialised_ = true;
}

void OverlayRewardedVideo::ValidateIntegration() {
  engine::Log::Info("OverlayRewardedVideo: sponsor overlay stand-in, " +
                    std::to_string(static_cast<int>(duration_)) + " s videos");
}

bool OverlayRewardedVideo::IsAvailable() const {
  return !visible_ && engine::Platform::IsNetworkReachable() &&
         engine::Settings::GetBool(kAvailableSetting, true);
}

void OverlayRewardedVideo::Show() {
  if (!IsAvailable()) {
    EmitNotice(RewardedVideoNotice::ShowFailed,
               visible_ ? "the overlay is already up" : "no video available");
    return;
  }
  // The state is complete before the notices go out, so a handler of Opened already reads the full
  // countdown.
  visible_ = true;
  closedEarly_ = false;
  remaining_ = duration_;
  EmitNotice(RewardedVideoNotice::Opened, "sponsor overlay");
  EmitNotice(RewardedVideoNotice::Started, "sponsor overlay");
}

void OverlayRewardedVideo::Tick(float unscaledSeconds) {
  if (!visible_ || paused_) return;
  remaining_ -= unscaledSeconds;
  // A small tolerance so that frames adding up to the duration end it on time.
  if (remaining_ > 1e-6) return;
  remaining_ = 0.0;
  visible_ = false;
  EmitNotice(RewardedVideoNotice::Ended, "sponsor overlay");
  EmitRewardEarned(kRewardAmount, kRewardName);
  EmitClosed();
}

void OverlayRewardedVideo::CloseEarly() {
  if (!visible_) return;
  visible_ = false;
  closedEarly_ = true;
  remaining_ = 0.0;
  EmitClosed();
}

// Rounds up, so 4.2 s left shows 5. The tolerance equals the one in Tick: 4.0000005 s left shows
// 4, not 5.
int OverlayRewardedVideo::CountdownSeconds() const {
  return visible_ ? static_cast<int>(std::ceil(remaining_ - 1e-6)) : 0;
}

}  // namespace stackrunner
