#pragma once
/// PlaytestBot: plays levels headless like a player who watches the road. Every frame it
/// looks at what lies ahead on the current straight (cubes, walls and their heights per
/// lane, lava, coins, gems, magnets, rotating barriers) as the scene holds it (it reads the
/// map's track objects once per map and then only those near the road ahead), plans a lane
/// for each thing it will meet so that it picks up cubes, passes walls only where its stack
/// is high enough and keeps enough cubes for the lava to come, and steers the joystick axis
/// towards the planned lane. When no plan survives it presses the add-cube button, or fires a
/// ball at the wall that would reach its body; it closes the tutorials by pressing the
/// button they teach. The careless variant only nudges the joystick once to start and then
/// runs straight on; the human-like variant follows the same plan with a reaction delay and
/// an aiming error.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stackrunner::tools {

/// How the bot plays.
struct BotOptions {
  bool straight = false;     ///< the careless bot: never steers
  bool useButtons = true;    ///< may press add-cube and shoot when the plan needs them
  float dt = 1.f / 60.f;     ///< frame time, seconds
  float maxSeconds = 240.f;  ///< game seconds before a run counts as stuck
  bool verbose = false;      ///< prints what it sees and does
  bool trace = false;        ///< prints the runner's state every frame
  /// Advances trails and particles every frame as a drawn game does. The bot reads neither
  /// and nothing draws, so it is off unless asked for; the game plays the same either way.
  bool effects = false;
  std::string contentRoot;  ///< empty: the build's content folder
  bool record = false;      ///< keeps the run as a replay (LevelResult::replay)
  /// A human's hands (both 0: exact and at once): each new plan is acted on a reaction time
  /// later, drawn from [reactionMin, reactionMax] seconds, and each steer ends off the planned
  /// lane by a normal error of `aimNoise` lanes.
  float reactionMin = 0.f;
  float reactionMax = 0.f;
  float aimNoise = 0.f;
  /// Seeds the engine's random numbers and the hands' (0: the game's default seed).
  uint32_t seed = 0;
};

/// How one level went.
struct LevelResult {
  int level = 0;
  /// "won", "lost", "revival" (failed after a checkpoint: the revival was offered), "stuck"
  /// (no end in maxSeconds), "won twice" (Win posted more than once) or "no map".
  std::string outcome;
  bool won = false;
  int cubesAtFinish = -1;  ///< stack size when the finish line was crossed (-1: not reached)
  int multiplier = 0;      ///< Xnumber at the end
  int coins = 0;           ///< coins of the run
  int gems = 0;
  float seconds = 0.f;   ///< game time from the first input to the end
  float distance = 0.f;  ///< run distance at the end
  int cubesAdded = 0;    ///< add-cube presses
  int ballsShot = 0;     ///< shoot presses
  int wins = 0;          ///< Win posts (more than one is a fault: two win panels)
  std::string note;      ///< for a loss: what the run ended on
  std::string replay;    ///< the run as a replay file's text, when BotOptions::record
};

class HeadlessGame;

/// The bot's hands on a game that is already running (the scenario runner's bot steps):
/// each Frame() plays one frame, or two for a press, steering the current runner, closing a
/// tutorial that stops the game, pressing add-cube or shoot when its plan needs them. A new
/// runner (a rebuilt map, a revival) is looked at afresh and nudged to start.
class BotDriver {
 public:
  BotDriver(HeadlessGame& game, const BotOptions& options);
  ~BotDriver();
  BotDriver(const BotDriver&) = delete;
  BotDriver& operator=(const BotDriver&) = delete;
  void Frame();
  int CubesAdded() const;
  int BallsShot() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Plays map `level` from a fresh launch whose saves are those of a player who has reached
/// it (first-launch values, "CurrentLevel" and "CurrentLevelUI" = level, the tutorials of
/// earlier levels done).
LevelResult PlayLevel(int level, const BotOptions& options);

/// The numbers of the maps under a content root (Resources/Maps/MapN.json), ascending.
std::vector<int> ShippedLevels(const std::string& contentRoot);

}  // namespace stackrunner::tools
