/*
 * Drives the engine from a recorded tape and compares the outcome with the recording. The order is
 * Load, TakePrefs for the session's store, ApplyLaunch once that store is current, then
 * BeforeStep, the game step and AfterStep for each frame. BeforeStep advances frame_, which
 * AfterStep uses to find the matching hash. The first difference sets differed_, which ends the
 * reporting of differences but not the playback.
 */
#include "app/desktop/ReplayPlayback.h"

#include <cstdio>
#include <utility>

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefStore.h"
#include "engine/replay/InputTape.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GemManager.h"
#include "game/replay/GameStateHash.h"
#include "tools/ScenarioRunner.h"

std::unique_ptr<ReplayPlayback> ReplayPlayback::Load(const std::string& path, std::string& error) {
  std::unique_ptr<ReplayPlayback> playback(new ReplayPlayback());
  playback->path_ = path;
  float dt = 0.f;
  if (!stackrunner::tools::LoadReplayLaunch(path, playback->options_, playback->scene_, dt,
                                            playback->replay_, error))
    return nullptr;
  // Made only after LoadReplayLaunch has filled replay_, since the reader is built from its tape.
  playback->tape_ = std::make_unique<engine::TapeReader>(playback->replay_.tape);
  return playback;
}

// Defined here because destroying tape_ needs the complete TapeReader, which the header only
// declares.
ReplayPlayback::~ReplayPlayback() = default;

std::unique_ptr<engine::PrefsBackend> ReplayPlayback::TakePrefs() {
  // Handed over empty; ApplyLaunch writes the saves into it through PrefStore.
  return std::make_unique<engine::MemoryPrefsBackend>();
}

void ReplayPlayback::ApplyLaunch() {
  if (engine::PrefStore* prefs = engine::PrefStore::Current()) {
    stackrunner::tools::WriteSaves(options_.saves, *prefs);
    prefs->Save();
  }
  // Has to follow the writes above, so that it loads after the replay's saves are in the store.
  stackrunner::GemManager::Load();
  if (options_.device) engine::Platform::SetDeviceOverride(*options_.device);
  engine::Platform::SetNetworkReachable(options_.network);
  engine::Random::Seed(options_.seed);
  if (engine::UiSystem* ui = engine::UiSystem::Current()) ui->SetScreenSize(options_.screen);
}

std::optional<float> ReplayPlayback::BeforeStep(const stackrunner::SponsorVideo& sponsor) {
  if (ended_) return std::nullopt;
  engine::InputSystem& input = *engine::InputSystem::Current();
  videoEnds_.BeforeMarks(frame_, sponsor.Ended());
  // Marks are applied while the frame is being fed, between BeforeMarks and AfterMarks, so a
  // network or size change is in force before the game steps.
  const std::optional<float> dt = tape_->FeedNext(input, [this](const engine::TapeMark& mark) {
    switch (static_cast<stackrunner::ReplayMark>(mark.kind)) {
      case stackrunner::ReplayMark::VideoEnded:
        videoEnds_.OnMark(mark.value);
        break;
      case stackrunner::ReplayMark::Network:
        engine::Platform::SetNetworkReachable(mark.value != 0);
        break;
      case stackrunner::ReplayMark::ScreenSize:
        if (engine::UiSystem* ui = engine::UiSystem::Current())
          ui->SetScreenSize(
              {static_cast<float>(mark.value >> 16), static_cast<float>(mark.value & 0xffff)});
        break;
      default:
        break;  // the window player's videos are the sponsor overlay's, as when recorded
    }
  });
  // No frame time means the tape ended or could not be read further; Error tells which. Setting
  // ended_ makes later calls return at once.
  if (!dt) {
    ended_ = true;
    if (!tape_->Error().empty()) engine::Log::Warning("replay: " + path_ + ": " + tape_->Error());
    std::printf("replay: %s ended after %ld frames%s\n", path_.c_str(), frame_,
                differed_ ? "" : ", the same as its recording throughout");
    return std::nullopt;
  }
  videoEnds_.AfterMarks();
  if (!differed_ && !videoEnds_.Difference().empty()) {
    differed_ = true;
    engine::Log::Warning("replay: " + videoEnds_.Difference());
  }
  ++frame_;
  return dt;
}

void ReplayPlayback::AfterStep(engine::Engine& engine) {
  const auto& hashes = replay_.hashes;
  // Hashes need not exist for every frame. With entries for frames 60 and 120, frames 1 to 59
  // return here and frame 60 is compared. The entries must be in ascending order, as nextHash_
  // moves on only after a match of frame numbers.
  if (differed_ || nextHash_ >= hashes.size() || hashes[nextHash_].first != frame_) return;
  const stackrunner::GameStateHash now = stackrunner::HashGameState(engine);
  if (now != hashes[nextHash_].second) {
    differed_ = true;
    engine::Log::Warning("replay: frame " + std::to_string(frame_) +
                         " differs from the recording in " +
                         now.Differences(hashes[nextHash_].second));
  }
  ++nextHash_;
}
