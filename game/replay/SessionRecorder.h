#pragma once
/// SessionRecorder: records a session as a replay while it is played: before each frame the
/// input the frame is about to take and its frame time (an engine::TapeWriter), after it a
/// state hash every kReplayHashInterval frames, and between frames the app's marks (a video
/// ended, the network went, the screen changed size). Recorded() turns it into a ReplayFile.
///
/// The session is recorded from its launch, since a replay starts from a launch: a tape cut
/// to its last minutes would need the state at the cut. The cost is small (a minute of play
/// is about 2 kB, docs/REPLAYS.md); past kMaxTapeBytes the recorder stops, says so once in the
/// log, and keeps what it has.

#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/replay/InputTape.h"
#include "game/replay/ReplayFile.h"
#include "game/services/SponsorVideo.h"

namespace engine {
class Engine;
class InputSystem;
}  // namespace engine

namespace stackrunner {

class SessionRecorder {
 public:
  /// A tape this long is about ten hours of play.
  static constexpr size_t kMaxTapeBytes = 4u << 20;

  /// Starts a recording of a session launched as `launch` (the scenario scripts' launch keys)
  /// on the content at `contentRoot`.
  SessionRecorder(nlohmann::json launch, const std::string& contentRoot);

  /// The frame about to be stepped with `dt` and what `input` has queued for it.
  void BeforeStep(const engine::InputSystem& input, float dt);
  /// After the frame: a state hash when one is due.
  void AfterStep(engine::Engine& engine);
  /// Something the app did that is not input, taking effect before the next frame.
  void Mark(ReplayMark kind, int32_t value);
  /// After the frame: how the sponsor video ended in it, if it did (ReplayMark::VideoEnded).
  void AfterVideo(const SponsorVideo& sponsor);

  bool Recording() const { return !full_; }
  long Frames() const { return tape_.Frames(); }
  /// The recording so far.
  ReplayFile Recorded();

 private:
  engine::TapeWriter tape_;
  ReplayFile file_;
  bool full_ = false;
};

/// A VideoEnded mark's value and back.
int32_t VideoEndMark(const SponsorVideo::End& end);
SponsorVideo::End VideoEndFromMark(int32_t value);

/// The launch's `rewardedVideo` for a session whose videos are the players' sponsor overlay
/// (SponsorVideo): a headless playback runs the same overlay.
inline constexpr const char* kSponsorOverlayLaunch = "overlay";

/// The launch of a session with a window: every value in `prefs` as it stands now (the saves
/// at the start), the device's figures, the network, the random seed, the scene and the
/// screen size; its videos are the sponsor overlay's (kSponsorOverlayLaunch).
nlohmann::json WindowedLaunch(const std::string& scene, float screenWidth, float screenHeight,
                              const std::string& platform);

}  // namespace stackrunner
