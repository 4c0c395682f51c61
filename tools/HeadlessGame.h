#pragma once
/// HeadlessGame: the whole game without a window, set up the way the desktop player sets it
/// up but with every outside thing under the caller's control: saves in memory (with chosen
/// starting values), the device's figures, the network, the random seed and how rewarded
/// videos end. It boots through the "Loading" scene like a player's launch, steps frames,
/// presses widgets the way a finger does (pointer down and up at the widget's screen point),
/// and lets a caller watch the bus, the analytics services and the log. The playtest bot and
/// the scenario runner are built on it.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/SessionRecorder.h"
#include "game/replay/VideoEndCheck.h"
#include "game/services/ScriptedRewardedVideo.h"
#include "game/services/SponsorVideo.h"
#include "game/services/VideoBackground.h"

namespace engine {
class Engine;
class TapeReader;
class TapeWriter;
class GameObject;
class MemoryPrefsBackend;
class PrefStore;
}  // namespace engine

namespace stackrunner {
class GamePlayController;
class MemoryAnalyticsSink;
class PlayerMoverment;
class UIGamePlay;
}  // namespace stackrunner

namespace stackrunner::tools {

/// How a session starts.
struct HeadlessOptions {
  std::string contentRoot;  ///< empty: the build's content folder
  /// Saved values before launch: a number (whole: int, else float), a text, or a list of
  /// whole numbers (an integer array, like "SkinOwn").
  std::map<std::string, nlohmann::json> saves;
  /// The store the saves live in: null for one in memory made by the session; else the
  /// caller's (one on disk, say), current while the session lives and outliving it.
  engine::PrefStore* store = nullptr;
  /// False: analytics and social events and log lines are dropped instead of kept (long
  /// runs, whose records would only grow).
  bool keepRecords = true;
  std::optional<engine::DeviceInfo> device;  ///< empty: the settings' override or the OS
  bool network = true;
  uint32_t seed = 5489u;  ///< the engine's random seed
  ScriptedRewardedVideo::Outcome video = ScriptedRewardedVideo::Outcome::Grant;
  int videoFrames = 1;  ///< frames a video takes before it ends
  /// A video sends the game to the background while it shows, as on a phone: no game frame
  /// is stepped meanwhile (VideoBackground). Off: the game runs on under it.
  bool videoInBackground = false;
  /// The videos are the desktop and web players' own: the sponsor overlay with its close
  /// button, sending the game to the background while it shows (SponsorVideo), in place of
  /// the scripted ones above. A session recorded in a player is played back so.
  bool sponsorOverlay = false;
  glm::vec2 screen{1080.f, 1920.f};  ///< pixels
  bool logToStderr = false;          ///< also show log lines (they are always kept)
  /// Trails and particles advanced every frame, as a drawn game does; off for a run that
  /// draws nothing and reads no particle (GraphicsSystem::SetAdvancesEffects).
  bool effects = true;
};

/// One log line kept by the session.
struct KeptLog {
  long frame = 0;
  engine::LogLevel level = engine::LogLevel::Info;
  std::string message;
};

class HeadlessGame {
 public:
  explicit HeadlessGame(const HeadlessOptions& options);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  engine::Engine& Engine() { return *engine_; }

  /// Runs one frame of `dt` seconds (with videoInBackground or sponsorOverlay, a frame of a
  /// video showing only ticks the video).
  void Step(float dt);
  /// A video has the game in the background now.
  bool InBackground() const {
    return sponsor_ != nullptr ? sponsor_->InBackground() : background_.InBackground();
  }
  /// Some background music source is playing (not paused, not stopped).
  bool MusicPlaying() const;
  /// Frames stepped so far; during a step, that step's number (the first frame is 1).
  long Frame() const { return frame_; }
  /// Scaled game time so far, seconds.
  float GameTime() const;

  /// Loads "Loading" and steps frames of `dt` until the gameplay scene has its map; false
  /// when that takes more than `maxFrames`.
  bool Boot(float dt = 1.f / 60.f, long maxFrames = 2000);

  /// The object at a scene path ("Canvas/UIPlay/BtnAddCube": a root's name, then children),
  /// or nullptr.
  engine::GameObject* FindByPath(const std::string& path) const;
  /// The screen point of a widget's centre (pixels), or nullopt when it has no layout.
  std::optional<glm::vec2> ScreenPointOf(engine::GameObject& widget) const;
  /// Presses a widget like a finger: pointer down at its centre, one frame, pointer up, one
  /// frame. False (nothing fed) when the object has no layout.
  bool Press(engine::GameObject& widget, float dt);

  /// Called for every bus post, with the frame and game time it happened at.
  using BusWatcher = std::function<void(long frame, float time, int eventId, const char* name,
                                        const nlohmann::json& param)>;
  void WatchBus(BusWatcher watcher) { busWatcher_ = std::move(watcher); }

  stackrunner::PlayerMoverment* Runner() const;
  stackrunner::GamePlayController* Controller() const;
  /// The gameplay screen: the first active UIGamePlay, or nullptr.
  stackrunner::UIGamePlay* Screen() const;
  /// The scripted video service (not the one in use when the session has the sponsor
  /// overlay: Sponsor()).
  ScriptedRewardedVideo& Video() { return *video_; }
  /// The players' sponsor video, or nullptr unless the options asked for it.
  SponsorVideo* Sponsor() { return sponsor_.get(); }
  /// The events kept (none when the options said not to keep records).
  const MemoryAnalyticsSink& Analytics() const { return *analytics_; }
  const MemoryAnalyticsSink& Social() const { return *social_; }
  /// The log lines kept (none when the options said not to keep records).
  const std::vector<KeptLog>& LogLines() const { return log_; }

  // --- replays ---
  /// Records every frame stepped from now on (start before the first Step): the tape of
  /// what went in, and a state hash every kReplayHashInterval frames. `launch` is what the
  /// replay will be launched with (LaunchJson below, plus the scene).
  void StartRecording(nlohmann::json launch);
  bool Recording() const { return recorder_ != nullptr; }
  /// The recording so far (empty unless recording).
  ReplayFile Recorded() const;
  /// Plays the tape's next frame: its marks, its input, then a Step with its frame time.
  /// False at the tape's end (or where it is damaged: `tape.Error()`).
  bool StepFromTape(engine::TapeReader& tape);
  /// Empty unless the playback did something the tape says the recording did not (a
  /// sponsor video that ended otherwise): what, and at which frame.
  const std::string& TapeDifference() const { return videoEnds_.Difference(); }
  /// How rewarded videos end from now on, and whether the network is there (both recorded
  /// when recording).
  void SetVideoOutcome(ScriptedRewardedVideo::Outcome outcome, int frames);
  void SetNetwork(bool reachable);

  /// The values committed to the saves (what a relaunch would read); empty when the store is
  /// the caller's.
  nlohmann::json CommittedSaves() const;

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::PrefStore> ownPrefs_;    // the store in memory, unless the caller's
  engine::MemoryPrefsBackend* backend_ = nullptr;  // owned by ownPrefs_
  std::shared_ptr<ScriptedRewardedVideo> video_;
  std::shared_ptr<MemoryAnalyticsSink> analytics_;
  std::shared_ptr<MemoryAnalyticsSink> social_;
  std::vector<KeptLog> log_;
  int logSink_ = -1;
  long frame_ = 0;
  bool videoInBackground_ = false;
  VideoBackground background_;
  std::unique_ptr<SponsorVideo> sponsor_;
  BusWatcher busWatcher_;
  std::string previousContentRoot_;
  std::unique_ptr<SessionRecorder> recorder_;
  VideoEndCheck videoEnds_;
  int videoFrames_ = 1;
};

/// Sets `saves` (the scenario scripts' "saves": whole numbers, numbers, texts, lists of
/// whole numbers) in `prefs`, without committing them.
void WriteSaves(const std::map<std::string, nlohmann::json>& saves, engine::PrefStore& prefs);

/// The launch keys (as scenario scripts write them) that start a game like `options`:
/// saves, device, network, seed, rewardedVideo, screen; plus "scene".
nlohmann::json LaunchJson(const HeadlessOptions& options, const std::string& scene);

/// A bus parameter as JSON: a bool, an int, a float, a text, or null.
nlohmann::json ParamToJson(const std::any& param);

}  // namespace stackrunner::tools
