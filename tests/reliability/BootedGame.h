#pragma once
// BootedGame: the shipped game, headless, booted on fresh saves that hold the given values and
// waiting on the gameplay screen, with a GameBot to play it.

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "tests/game/core/TestSaves.h"
#include "tests/reliability/GameBot.h"

namespace reliability {

class BootedGame {
 public:
  /// Saves `saved` (keys with their int values), boots on frames of `dt` seconds and waits
  /// for the gameplay screen; Ready() says whether it came.
  BootedGame(std::initializer_list<std::pair<std::string, int>> saved, float dt)
      : game_(Saving(saves_, saved)), bot_(game_, 1u, dt), dt_(dt) {
    game_.Boot(dt);
    ready_ = bot_.WaitForGamePlay();
  }
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;

  bool Ready() const { return ready_; }
  engine::Engine& Engine() { return game_.Engine(); }
  GameBot& Bot() { return bot_; }

  /// Starts the run as the first steer does: one frame of a nudge, then the stick let go.
  void StartRun() {
    engine::Input::SetAxisOverride("Horizontal", 0.001f);
    Engine().Step(dt_);
    engine::Input::SetAxisOverride("Horizontal", 0.f);
  }

 private:
  /// Writes `saved` into `saves` before the game reads them.
  static HeadlessOptions Saving(game_test::TestSaves& saves,
                                std::initializer_list<std::pair<std::string, int>> saved) {
    for (const auto& [key, value] : saved) engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
    return SavesIn(saves.Store());
  }

  game_test::TestSaves saves_;
  HeadlessGame game_;
  GameBot bot_;
  float dt_;
  bool ready_ = false;
};

}  // namespace reliability
