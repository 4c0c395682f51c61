#pragma once
// WebReplay: a replay file played in the page in place of the player's game
// (stackrunnerPage.playReplay(text) in page.js, which reloads the page as index.html?replay).
// It is played exactly as `stackrunner-cli replay FILE` plays it (a ScenarioRunner over a
// HeadlessGame): launched as the replay was, with its saves in memory (the page's own saves
// are never touched, nothing is sent), stepped with the tape's frame times and input, and
// checked against the hashes taken while it was recorded. So a replay recorded natively
// plays in WebAssembly with the same hashes, or says at which frame and in what it differs,
// with the command line's words. The page draws its frames; its own input is not used.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace stackrunner::tools {
class ScenarioRunner;
}

class WebReplay {
 public:
  /// Starts playing the replay file's `text`; nullptr with `error` when it cannot be played
  /// here (another format or content version, damaged).
  static std::unique_ptr<WebReplay> Start(const std::string& text, std::string& error);
  ~WebReplay();

  /// Plays up to `frames` frames of the tape; each difference from the recording is logged
  /// as it is found, and the end once.
  void Play(int frames);
  bool Done() const;
  /// The playback so far as the command line's trace (docs/SCENARIOS.md: "frame",
  /// "problems", ...) with "done" and the replay's "frames".
  nlohmann::json Result() const;

 private:
  WebReplay() = default;

  std::unique_ptr<stackrunner::tools::ScenarioRunner> runner_;
  long frames_ = 0;
  size_t problemsLogged_ = 0;
  bool endLogged_ = false;
};
