#pragma once
// ReplayPlayback: a replay file played in the desktop window (`stackrunner --replay FILE`):
// the session is launched as the replay was (its saves in memory, so the player's own are
// never touched; its device, network and seed), and each frame takes its input and frame time
// from the tape instead of the window. The state is checked against the replay's hashes as
// it goes, and so is how each sponsor video ended; the first difference is logged with its
// frame and what differs.

#include <memory>
#include <optional>
#include <string>

#include "game/replay/ReplayFile.h"
#include "game/replay/VideoEndCheck.h"
#include "tools/HeadlessGame.h"

namespace engine {
class Engine;
class PrefsBackend;
class TapeReader;
}  // namespace engine

class ReplayPlayback {
 public:
  /// Reads `path`; nullptr with `error` when it cannot be played here.
  static std::unique_ptr<ReplayPlayback> Load(const std::string& path, std::string& error);
  ~ReplayPlayback();

  const std::string& Scene() const { return scene_; }
  /// A store in memory holding the replay's saves, for the session.
  std::unique_ptr<engine::PrefsBackend> TakePrefs();
  /// The device, network and seed of the replay, in the current engine.
  void ApplyLaunch();

  /// Feeds the next frame's input into the engine; its frame time, or nullopt at the end.
  /// `sponsor` is the session's sponsor video, checked against how the tape says the
  /// recording's ended.
  std::optional<float> BeforeStep(const stackrunner::SponsorVideo& sponsor);
  /// Checks the state after a frame against the recording's hash for it.
  void AfterStep(engine::Engine& engine);
  bool Ended() const { return ended_; }

 private:
  ReplayPlayback() = default;

  std::string path_;
  stackrunner::ReplayFile replay_;
  stackrunner::tools::HeadlessOptions options_;
  std::string scene_;
  std::unique_ptr<engine::TapeReader> tape_;
  stackrunner::VideoEndCheck videoEnds_;
  size_t nextHash_ = 0;
  long frame_ = 0;
  bool differed_ = false;
  bool ended_ = false;
};
