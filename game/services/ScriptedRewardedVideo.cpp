/*
 * Plays a rewarded video as a count of ticks whose ending is chosen beforehand. SetOutcome
 * prepares the next video, Show takes a copy of that choice, and Tick counts down and then emits
 * the sequence belonging to the copy. Time plays no part: Tick ignores the seconds it receives, so
 * the same number of unpaused calls gives the same result at any frame rate.
 */
#include "game/services/ScriptedRewardedVideo.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace stackrunner {
namespace {
constexpr int kRewardAmount = 1;
constexpr const char* kRewardName = "Reward";

struct OutcomeNaming {
  ScriptedRewardedVideo::Outcome outcome;
  const char* name;
};
// Both name lookups walk this one table, so a new outcome needs a row here; without it OutcomeName
// answers "?" and no script text maps to it.
constexpr OutcomeNaming kOutcomeNames[] = {
    {ScriptedRewardedVideo::Outcome::Grant, "earned"},
    {ScriptedRewardedVideo::Outcome::CloseEarly, "closedEarly"},
    {ScriptedRewardedVideo::Outcome::RewardAfterClose, "rewardAfterClose"},
    {ScriptedRewardedVideo::Outcome::Unavailable, "unavailable"},
};
}  // namespace

const char* ScriptedRewardedVideo::OutcomeName(Outcome outcome) {
  for (const OutcomeNaming& n : kOutcomeNames)
    if (n.outcome == outcome) return n.name;
  return "?";
}

std::optional<ScriptedRewardedVideo::Outcome> ScriptedRewardedVideo::OutcomeFromName(
    std::string_view name) {
  // The match is exact and case-sensitive: "earned" gives Grant, while "Earned" or empty text
  // gives nullopt.
  for (const OutcomeNaming& n : kOutcomeNames)
    if (name == n.name) return n.outcome;
  return std::nullopt;
}

ScriptedRewardedVideo::ScriptedRewardedVideo(Outcome outcome, int frames)
    : outcome_(outcome), frames_(std::max(frames, 1)) {}

void ScriptedRewardedVideo::SetOutcome(Outcome outcome, int frames) {
  outcome_ = outcome;
  // A count of 0 or less becomes 1, so a video lasts at least one tick.
  frames_ = std::max(frames, 1);
}

void ScriptedRewardedVideo::Init(const std::string& appKey) {
  appKey_ = appKey;
  initialised_ = true;
}

void ScriptedRewardedVideo::ValidateIntegration() {
  engine::Log::Info("ScriptedRewardedVideo: headless stand-in, videos follow the scripted outcome");
}

bool ScriptedRewardedVideo::IsAvailable() const {
  return outcome_ != Outcome::Unavailable && !showing_;
}

void ScriptedRewardedVideo::Show() {
  if (!IsAvailable()) {
    EmitNotice(RewardedVideoNotice::ShowFailed,
               showing_ ? "a video is already showing" : "no video available");
    return;
  }
  showing_ = true;
  ++showCount_;
  // Copied so that SetOutcome during a video, even to Unavailable, leaves the running one alone.
  showingOutcome_ = outcome_;
  framesLeft_ = frames_;
  EmitNotice(RewardedVideoNotice::Opened, "scripted video");
  EmitNotice(RewardedVideoNotice::Started, "scripted video");
}

void ScriptedRewardedVideo::Tick(float /*unscaledSeconds*/) {
  if (!showing_ || paused_) return;
  // With 3 frames the counter goes 2, 1, 0, and the third unpaused tick ends the video.
  if (--framesLeft_ > 0) return;
  showing_ = false;
  switch (showingOutcome_) {
    case Outcome::Grant:
      EmitNotice(RewardedVideoNotice::Ended, "scripted video");
      EmitRewardEarned(kRewardAmount, kRewardName);
      EmitClosed();
      break;
    case Outcome::CloseEarly:
      EmitClosed();
      break;
    case Outcome::RewardAfterClose:
      EmitNotice(RewardedVideoNotice::Ended, "scripted video");
      // The close goes out first here, so a listener hears of it before any reward.
      EmitClosed();
      EmitRewardEarned(kRewardAmount, kRewardName);
      break;
    // Show copies outcome_ only after IsAvailable has ruled this value out.
    case Outcome::Unavailable:
      break;  // never shown
  }
}

}  // namespace stackrunner
