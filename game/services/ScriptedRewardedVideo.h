#pragma once
/// ScriptedRewardedVideo: the headless advertising service. A test or scenario chooses what
/// the next videos do; nothing is drawn.
///
/// Outcomes, counted in Tick calls (one per frame) after Show:
/// - Grant: after `frames` ticks, the video ends: reward earned, then closed.
/// - CloseEarly: after `frames` ticks, closed without a reward.
/// - RewardAfterClose: after `frames` ticks, closed, then the reward arrives late.
/// - Unavailable: IsAvailable is false; Show reports ShowFailed.
/// The rewards are 1 of "Reward".

#include <optional>
#include <string>
#include <string_view>

#include "game/services/IRewardedVideoProvider.h"

namespace stackrunner {

class ScriptedRewardedVideo : public IRewardedVideoProvider {
 public:
  enum class Outcome { Grant, CloseEarly, RewardAfterClose, Unavailable };

  explicit ScriptedRewardedVideo(Outcome outcome = Outcome::Grant, int frames = 1);

  /// The outcomes' names in scripts: "earned", "closedEarly", "rewardAfterClose",
  /// "unavailable".
  static const char* OutcomeName(Outcome outcome);
  static std::optional<Outcome> OutcomeFromName(std::string_view name);

  /// The outcome of the next videos (a video showing keeps its own).
  void SetOutcome(Outcome outcome, int frames = 1);
  Outcome GetOutcome() const { return outcome_; }

  void Init(const std::string& appKey) override;
  void ValidateIntegration() override;
  bool IsAvailable() const override;
  void Show() override;
  void Tick(float unscaledSeconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }

  /// True while a video is showing.
  bool Showing() const { return showing_; }
  /// Ticks left until the showing video ends (0 when none shows).
  int FramesLeft() const { return showing_ ? framesLeft_ : 0; }
  /// Videos shown since construction.
  int ShowCount() const { return showCount_; }
  bool Initialised() const { return initialised_; }
  const std::string& AppKey() const { return appKey_; }
  bool Paused() const { return paused_; }

 private:
  Outcome outcome_;
  int frames_;
  Outcome showingOutcome_ = Outcome::Grant;
  int framesLeft_ = 0;
  bool showing_ = false;
  int showCount_ = 0;
  bool initialised_ = false;
  bool paused_ = false;
  std::string appKey_;
};

}  // namespace stackrunner
