#pragma once
/// ReplayFile: a recorded session as a file. It holds what went into the game and nothing
/// derived: the format version, the content version it was recorded on, the launch (the
/// saves at the start, the device's figures, the network, the random seed, how rewarded
/// videos end, the screen size, the scene it started in), the input tape (engine/replay/
/// InputTape.h) and the state hashes taken while it was recorded (one a second), against
/// which a playback checks itself.
///
/// The file is JSON (docs/REPLAYS.md): readable where it helps (the launch), compact where
/// it counts (the tape and the hashes, base64 of their byte streams).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/replay/GameStateHash.h"

namespace stackrunner {

/// What a mark on the tape means (engine::TapeMark::kind).
enum class ReplayMark : uint8_t {
  VideoOutcome = 1,  ///< value: the rewarded video's outcome from now on (the stand-in's enum)
  VideoFrames = 2,   ///< value: frames a video takes
  Network = 3,       ///< value: 1 reachable, 0 not
  ScreenSize = 4,    ///< value: width << 16 | height, pixels
  /// The players' sponsor video ended in the frame before (SponsorVideo::End; value: its
  /// frames times 2, plus 1 when it was closed early). Played back, the same must happen.
  VideoEnded = 5,
};

struct ReplayFile {
  static constexpr int kVersion = 1;
  /// The content version it was recorded on (ContentVersion below).
  std::string content;
  /// The launch, in the scenario scripts' launch keys (saves, device, network, seed,
  /// rewardedVideo, scene, dt) plus "screen": [w, h], "platform" and "build" (informative).
  nlohmann::json launch = nlohmann::json::object();
  /// Frames on the tape.
  long frames = 0;
  std::vector<uint8_t> tape;
  /// (frame, hash after that frame), in frame order.
  std::vector<std::pair<long, GameStateHash>> hashes;
};

/// Frames between two state hashes of a recording (a second at 60 frames a second).
inline constexpr long kReplayHashInterval = 60;

/// The file's text.
std::string WriteReplay(const ReplayFile& replay);
/// Reads a replay; nullopt with `error` naming the field and what was wrong. A replay of
/// another format version is refused; the content version is the caller's to check.
std::optional<ReplayFile> ReadReplay(std::string_view text, std::string& error);

/// A version of the content folder at `root`: a 64-bit hash of every file's path and bytes,
/// in path order, as 16 hex digits. Empty when the folder cannot be read.
std::string ContentVersion(const std::string& root);

}  // namespace stackrunner
