// Kills the game while it plays and saves, many times at random moments, and checks after
// every kill that the store opens cleanly and holds a consistent state.
//
// The game is tests/tools/reliability_player: the shipped game, headless, played by the bot,
// saving to SQLite in a folder of its own and reporting each commit ("begin D", "done D
// gold"). Eight lanes run side by side, each with its own folder that lives through all of
// its kills, so each lane is one player's device: a first launch, then launch after launch,
// each killed with SIGKILL at a random moment: a third after a random delay from the start (in
// the boot and the first-launch saves), a third after a random delay from the first finished
// commit (in play), and a third at the first commit begun after a random delay (inside it).
//
// After each kill, on that lane's folder:
// - the store opens without an error or warning line;
// - it holds exactly the values of the last commit reported done, or of the one reported
//   begun after it (a kill during a commit loses that commit only, never mixes two);
// - "Gold" never goes down from one kill to the next, nor below the last reported commit;
// - every key is one the game writes, with its type, and a value the game could have written
//   (the skin list decodes, levels start at 1, volumes are 0..1).
// Waits count wall-clock time only to pick kill moments; nothing here asserts a duration.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cinttypes>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/core/ArrayPrefs.h"
#include "game/core/FirstPlayData.h"
#include "game/core/KeySave.h"
#include "tests/reliability/PrefsDigest.h"
#include "tests/support/ChildProcess.h"

namespace reliability {
namespace {

using Clock = std::chrono::steady_clock;
using stackrunner::KeySave;

constexpr int kLanes = 8;
constexpr int kKillsPerLane = 26;  // 208 kills
constexpr int kMaxDelayMs = 1500;

/// A folder under the system temp folder, removed at scope end.
class Folder {
 public:
  Folder() {
    std::string pattern = std::filesystem::temp_directory_path() / "stackrunner-kill-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// One lane: a folder, the player running on it, and what its reports say was committed.
struct Lane {
  Folder folder;
  std::optional<testing_support::ChildProcess> player;  ///< while it runs
  Clock::time_point killAt;
  /// How the kill moment is chosen: `delayMs` after the start, after the first "done", or at
  /// the first "begin" read once `delayMs` has passed since the start (inside that commit).
  enum class Moment { FromStart, FromFirstCommit, AtACommit } moment = Moment::FromStart;
  Clock::time_point armedAt;  ///< AtACommit: from when a "begin" triggers the kill
  int delayMs = 0;
  bool sawDone = false;
  // What the store may hold: the last known committed state, or the one begun after it.
  uint64_t committed = 0;
  bool haveCommitted = false;  ///< false before the very first commit of the lane
  std::optional<uint64_t> begun;
  int reportedGold = 0;  ///< gold of the last commit reported done
  int storedGold = 0;    ///< gold found after the last kill
  int kills = 0;
  int midCommitKills = 0;  ///< kills that found a commit begun and not reported done
};

bool Start(Lane& lane, unsigned seed) {
  // Its log goes to a file beside the store, shown when it stops on its own.
  lane.player.emplace(std::vector<std::string>{STACKRUNNER_TOOL_reliability_player,
                                               lane.folder.path().string(), std::to_string(seed)},
                      lane.folder.path() / "player.log");
  lane.sawDone = false;
  if (lane.player->Running()) return true;
  lane.player.reset();
  return false;
}

void OnLine(Lane& lane, const std::string& line) {
  char word[8] = {};
  uint64_t digest = 0;
  int gold = 0;
  if (std::sscanf(line.c_str(), "%7s %" SCNx64 " %d", word, &digest, &gold) < 2) return;
  if (std::strcmp(word, "begin") == 0) {
    lane.begun = digest;
    if (lane.moment == Lane::Moment::AtACommit && Clock::now() >= lane.armedAt)
      lane.killAt = Clock::now();
  } else if (std::strcmp(word, "done") == 0) {
    lane.committed = digest;
    lane.haveCommitted = true;
    lane.begun.reset();
    lane.reportedGold = gold;
    if (!lane.sawDone && lane.moment == Lane::Moment::FromFirstCommit)
      lane.killAt = Clock::now() + std::chrono::milliseconds(lane.delayMs);
    lane.sawDone = true;
  }
}

/// Reads what is there without blocking; false once the pipe has ended.
bool Drain(Lane& lane) {
  while (std::optional<std::string> line = lane.player->ReadLine(Clock::now())) OnLine(lane, *line);
  return !lane.player->OutputEnded();
}

/// SIGKILL, reap, read the rest; true when the player was still running until then.
bool Kill(Lane& lane) {
  const int status = lane.player->Stop(SIGKILL);
  while (std::optional<std::string> line = lane.player->ReadLine()) OnLine(lane, *line);
  lane.player.reset();
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::string ReadLog(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string FirstProblem(const engine::LogCapture& log) {
  for (const engine::LogEntry& e : log.Entries())
    if (e.level == engine::LogLevel::Error || e.level == engine::LogLevel::Warning)
      return e.message;
  return "";
}

/// The checks after a kill (see the top of the file).
void Check(Lane& lane) {
  const std::filesystem::path dir = lane.folder.path();
  engine::LogCapture log;
  std::map<std::string, engine::PrefValue> values;
  {
    engine::SqlitePrefsBackend probe(dir);
    values = probe.Load();
  }
  const uint64_t digest = PrefsDigest(values);
  const bool isCommitted = lane.haveCommitted ? digest == lane.committed : values.empty();
  const bool isBegun = lane.begun && digest == *lane.begun;
  EXPECT_TRUE(isCommitted || isBegun)
      << "the store holds neither the last reported commit nor the one begun after it ("
      << values.size() << " keys)";
  if (isBegun && !isCommitted) ++lane.midCommitKills;
  lane.committed = digest;
  lane.haveCommitted = true;
  lane.begun.reset();

  engine::PrefStore store(std::make_unique<engine::SqlitePrefsBackend>(dir));
  engine::PrefStore::SetCurrent(&store);
  const int gold = store.GetInt(KeySave::Gold, 0);
  EXPECT_GE(gold, lane.storedGold) << "coins went down across a kill";
  EXPECT_GE(gold, lane.reportedGold) << "a commit reported done was lost";
  lane.storedGold = gold;
  lane.reportedGold = gold;

  // Every key is one the game writes, with its type and a value it could have written.
  static const std::map<std::string, size_t> kTypes = {{KeySave::FirstPlay, 0},
                                                       {KeySave::Gold, 0},
                                                       {KeySave::Gem, 0},
                                                       {KeySave::CubeBonus, 0},
                                                       {KeySave::MaxCubeBonus, 0},
                                                       {KeySave::CurrentLevel, 0},
                                                       {KeySave::StartCubeNumber, 0},
                                                       {KeySave::MusicVolume, 1},
                                                       {KeySave::SoundVolume, 1},
                                                       {KeySave::IsTutAddCube, 0},
                                                       {KeySave::IsTutShootBall, 0},
                                                       {KeySave::CurrentLevelUI, 0},
                                                       {KeySave::BallNum, 0},
                                                       {KeySave::MaxBallNum, 0},
                                                       {KeySave::CurrentSkin, 0},
                                                       {KeySave::SkinOwn, 2},
                                                       {KeySave::CurPercentLoadSkin, 0}};
  for (const auto& [key, value] : values) {
    auto type = kTypes.find(key);
    if (type == kTypes.end()) {
      ADD_FAILURE() << "unknown key \"" << key << "\"";
      continue;
    }
    EXPECT_EQ(value.index(), type->second) << key << " holds a " << engine::PrefTypeName(value);
  }
  if (!values.empty()) {
    EXPECT_EQ(store.GetInt(KeySave::FirstPlay), 1);
    EXPECT_GE(store.GetInt(KeySave::CurrentLevel), 1);
    EXPECT_GE(store.GetInt(KeySave::CurrentLevelUI), 1);
    EXPECT_GE(gold, 0);
    for (const std::string& key : {KeySave::MusicVolume, KeySave::SoundVolume}) {
      const float v = store.GetFloat(key, 1.f);
      EXPECT_TRUE(v >= 0.f && v <= 1.f) << key << " " << v;
    }
  }
  if (store.HasKey(KeySave::SkinOwn)) {
    const std::vector<int32_t> owned = stackrunner::ArrayPrefs::GetIntArray(KeySave::SkinOwn);
    EXPECT_GE(owned.size(), size_t{stackrunner::FirstPlayData::kFirstLaunchSkinCount});
    for (int32_t o : owned) EXPECT_TRUE(o == 0 || o == 1) << "SkinOwn entry " << o;
    if (!owned.empty()) {
      EXPECT_EQ(owned[0], 1) << "the first skin is always owned";
    }
    const int skin = store.GetInt(KeySave::CurrentSkin, 0);
    EXPECT_TRUE(skin >= 0 && skin < static_cast<int>(owned.size()) && owned[skin] == 1)
        << "the chosen skin " << skin << " is not owned";
  }
  engine::PrefStore::SetCurrent(nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0)
      << FirstProblem(log);
}

TEST(SaveKill, KilledWhilePlayingTheGameKeepsAWholeSaveAndNeverLosesCoins) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMs(5, kMaxDelayMs);

  std::vector<std::unique_ptr<Lane>> lanes;
  for (int i = 0; i < kLanes; ++i) lanes.push_back(std::make_unique<Lane>());
  auto launch = [&](Lane& lane) {
    lane.moment = static_cast<Lane::Moment>(lane.kills % 3);
    lane.delayMs = delayMs(rng);
    const Clock::time_point now = Clock::now();
    lane.armedAt = now + std::chrono::milliseconds(lane.delayMs);
    // Counted from a report: until it comes, a stand-in deadline.
    lane.killAt = lane.moment == Lane::Moment::FromStart
                      ? lane.armedAt
                      : now + std::chrono::milliseconds(lane.moment == Lane::Moment::AtACommit
                                                            ? lane.delayMs + 3000
                                                            : 60000);
    return Start(lane, rng());
  };
  for (auto& lane : lanes) ASSERT_TRUE(launch(*lane));

  int running = kLanes;
  while (running > 0) {
    std::vector<pollfd> fds;
    for (auto& lane : lanes)
      if (lane->player) fds.push_back({lane->player->OutputFd(), POLLIN, 0});
    poll(fds.data(), fds.size(), 5);
    for (size_t index = 0; index < lanes.size(); ++index) {
      Lane& lane = *lanes[index];
      if (!lane.player) continue;
      const bool open = Drain(lane);
      if (open && Clock::now() < lane.killAt) continue;
      SCOPED_TRACE("lane " + std::to_string(index) + ", kill " + std::to_string(lane.kills));
      ASSERT_TRUE(Kill(lane)) << "the player ended on its own; its log:\n"
                              << ReadLog(lane.folder.path() / "player.log");
      ++lane.kills;
      Check(lane);
      if (::testing::Test::HasFatalFailure()) return;
      if (lane.kills < kKillsPerLane) {
        ASSERT_TRUE(launch(lane));
      } else {
        --running;
      }
    }
  }

  int kills = 0, midCommit = 0, maxGold = 0;
  for (const auto& lane : lanes) {
    kills += lane->kills;
    midCommit += lane->midCommitKills;
    maxGold = std::max(maxGold, lane->storedGold);
  }
  std::printf("[save-kill] %d kills, %d during a commit; most coins on a lane: %d\n", kills,
              midCommit, maxGold);
  EXPECT_GE(kills, 200);
}

}  // namespace
}  // namespace reliability
