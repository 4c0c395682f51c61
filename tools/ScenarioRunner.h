#pragma once
/// ScenarioRunner: plays a scenario script (docs/SCENARIOS.md) headless and records what
/// happened as a JSON trace. The script sets up the launch (starting saves, the device, the
/// network, the random seed, how rewarded videos end) and then gives steps: frames of a
/// frame time, the joystick axis, presses of widgets named by their scene path, pointer
/// drags, waits for a bus event (idle, or with the playtest bot steering), changes of the
/// video outcome or the network, snapshots. The
/// trace holds every bus event with its frame and game time, the analytics and social events,
/// warnings and errors from the log, the watched widgets' texts and visibility, the runner's
/// and the level controller's state, the time scale and, at the end, the committed saves.
///
/// The runner advances one frame per Advance() call, so a caller can do something between
/// frames (the screenshot command draws them); Run() plays the whole script.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/HeadlessGame.h"

namespace engine {
class TapeReader;
}

namespace stackrunner::tools {

class BotDriver;

/// Reads the replay file at `path` and the launch it was recorded with into `options`,
/// `scene` and `dt`; false with `error` when the file is unreadable, damaged, of another
/// format, or recorded on other content than `options.contentRoot` (or the build's).
bool LoadReplayLaunch(const std::string& path, HeadlessOptions& options, std::string& scene,
                      float& dt, ReplayFile& replay, std::string& error);

class ScenarioRunner {
 public:
  /// Reads a script; on a mistake returns nullptr and sets `error` ("steps/3/press: ...").
  /// `echoLog` also shows the game's log lines on stderr as they happen.
  static std::unique_ptr<ScenarioRunner> FromJson(const nlohmann::json& script,
                                                  const std::string& name, std::string& error,
                                                  bool echoLog = false);
  /// Reads a script file (JSON; `//` comments allowed).
  static std::unique_ptr<ScenarioRunner> FromFile(const std::string& path, std::string& error,
                                                  bool echoLog = false);
  ~ScenarioRunner();

  /// The game being played (its engine is the current one while the runner lives).
  HeadlessGame& Game() { return *game_; }
  /// True once every step is done (and the replay it starts from, if any, is played).
  bool Done() const { return tape_ == nullptr && step_ >= steps_.size(); }
  /// Records the run from here on (call before the first Advance); the game's Recorded()
  /// is then a replay of it.
  void StartRecording();
  /// Plays one frame of the script (a step may take several; a step that takes none, like
  /// setting the axis, is applied on the way).
  void Advance();
  /// Plays the rest of the script.
  void Run();
  /// The trace so far (complete once Done()).
  nlohmann::json Trace() const;
  /// The trace's problems so far (a replay that differed from its recording, a wait that
  /// ran out...), each {"frame", "problem"}.
  const nlohmann::json& Problems() const { return problems_; }

 private:
  ScenarioRunner();
  void StartStep();
  bool AdvanceTape();
  void Frame(float dt);
  void TakeServiceEvents();
  nlohmann::json Snapshot() const;
  nlohmann::json Widgets() const;
  void Problem(const std::string& message);
  bool PostedSinceLastWait(const std::string& event) const;

  std::string name_;
  std::unique_ptr<HeadlessGame> game_;
  std::vector<nlohmann::json> steps_;
  std::vector<std::string> watch_;
  float dt_ = 1.f / 60.f;
  size_t step_ = 0;
  long stepFrames_ = 0;  // frames the current step has played
  bool stepStarted_ = false;
  bool awaited_ = false;  // an "until" step's event has been posted
  std::string awaiting_;
  long waitMark_ = 0;  // frame at which the last wait ended
  nlohmann::json events_ = nlohmann::json::array();
  nlohmann::json analytics_ = nlohmann::json::array();
  nlohmann::json social_ = nlohmann::json::array();
  nlohmann::json vibrations_ = nlohmann::json::array();
  nlohmann::json snapshots_ = nlohmann::json::array();
  nlohmann::json problems_ = nlohmann::json::array();
  size_t analyticsSeen_ = 0, socialSeen_ = 0;
  std::unique_ptr<BotDriver> bot_;                    // made by the first bot step
  nlohmann::json launch_ = nlohmann::json::object();  // the launch keys, for a recording
  ReplayFile replay_;                                 // played first, when given
  std::unique_ptr<engine::TapeReader> tape_;
  size_t nextHash_ = 0;
  long replayFrames_ = -1;  // frames of the replay to play; -1: all
};

}  // namespace stackrunner::tools
