#pragma once
/// SessionReplay: the player's recording of the session it is playing (docs/REPLAYS.md). It
/// records from the first frame (the launch as it stands then: the saves, the device, the
/// screen), notes the screen's size and the network whenever they change, and writes the
/// replay on request. When the game logs an error, it writes a report of the last log lines
/// and the replay beside it at the end of that frame, once a session, so a fault a player
/// met comes with the input that led to it.
///
/// The app calls BeforeStep and AfterStep around every game frame it steps; AfterStep also
/// notes how the sponsor video ended in the frame, when it did.

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "game/replay/SessionRecorder.h"

class SessionReplay {
 public:
  /// Replays and reports go to `folder` (made when the first is written); `scene` is the
  /// scene the session starts in, `platform` where it runs ("desktop", "web").
  SessionReplay(std::filesystem::path folder, std::string scene, std::string platform);
  ~SessionReplay();
  SessionReplay(const SessionReplay&) = delete;
  SessionReplay& operator=(const SessionReplay&) = delete;

  void BeforeStep(float dt);
  void AfterStep(const stackrunner::SponsorVideo& sponsor);

  /// The recording so far as a replay file's text.
  std::string Text();
  /// Writes the recording to the folder as replay-DATE-TIME.json (`tag` added to the name);
  /// the path, or nullopt (logged) when it could not be written.
  std::optional<std::filesystem::path> Save(const std::string& tag = "");
  /// Writes the recording to `path`; false (logged) when it could not be written.
  bool SaveTo(const std::filesystem::path& path);

 private:
  void WriteErrorReport();

  std::filesystem::path folder_;
  std::string scene_;
  std::string platform_;
  std::optional<stackrunner::SessionRecorder> recorder_;
  std::deque<std::string> lastLines_;
  int logSink_ = -1;
  bool errorLogged_ = false;
  bool reported_ = false;
  float screenW_ = 0.f, screenH_ = 0.f;
  bool network_ = true;
};
