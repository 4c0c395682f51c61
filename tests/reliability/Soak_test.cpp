// Soak: the bot plays many runs in a row on the shipped game (boot through "Loading", then
// "GamePlay"), through wins, losses, revivals, retries, skipped levels, pauses, skin choices
// and the dialogs. After every rebuild of the map, once the world is quiet, the test looks at
// it: the number of live objects and the bus's listeners (events with an entry, and listeners
// per event) are the same as at the first quiet moment on the same map and layout, and the
// memory in use does not grow once warm. No error or warning is logged over the whole soak.
//
// The test plays 220 runs (about a minute in the debug build, half that under the sanitizers);
// STACKRUNNER_SOAK_RUNS=500 (see docs/RELIABILITY.md) plays more with the same checks. Frames
// are 0.05 s of game time, so a run is a few dozen frames.

#include <gtest/gtest.h>

#include <malloc.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/core/KeySave.h"
#include "tests/reliability/GameBot.h"
#include "tests/reliability/MemoryInUse.h"

namespace reliability {
namespace {

constexpr float kSoakFrame = 0.05f;
constexpr int kDefaultRuns = 220;
/// Memory in use on a map may wander by this much between quiet moments once warm (allocator
/// pools, containers that grew once); a map left behind per rebuild passes it at once, a
/// leak of 10 KiB per run within fifty runs.
constexpr long long kMemorySlackBytes = 512ll << 10;

int SoakRuns() {
  if (const char* env = std::getenv("STACKRUNNER_SOAK_RUNS")) {
    const int runs = std::atoi(env);
    if (runs > 0) return runs;
  }
  return kDefaultRuns;
}

constexpr int kEventCount = static_cast<int>(stackrunner::EventID::SetSkin) + 1;
/// Roots told apart in a census; a world has about a dozen.
constexpr size_t kMaxRoots = 24;
/// Quiet-moment kinds (map, layout, stack, skin) the references have room for: the soak's own
/// bookkeeping is made before the memory is first measured and never grows, however long it
/// runs (a census kept per kind in a growing map counted as the game's own growth).
constexpr size_t kMaxReferences = 16384;

/// What the world looks like at a quiet moment, in a fixed size.
struct Census {
  size_t objects = 0;
  int busEvents = -1;                       ///< events with an entry on the bus; -1 without a bus
  std::array<int, kEventCount> perEvent{};  ///< listeners of each event
  /// Objects under each root (by the hash of its name), to show where two censuses differ.
  std::array<std::pair<size_t, int>, kMaxRoots> roots{};
  size_t rootCount = 0;
  bool operator==(const Census& o) const {
    return objects == o.objects && busEvents == o.busEvents && perEvent == o.perEvent;
  }
  int Under(size_t nameHash) const {
    for (size_t i = 0; i < rootCount; ++i)
      if (roots[i].first == nameHash) return roots[i].second;
    return 0;
  }
};

/// The first census of each kind of quiet moment, in room reserved up front.
class References {
 public:
  References() { entries_.reserve(kMaxReferences); }
  /// The reference for `kind`; `now` becomes it (and null is returned) on its first sighting.
  const Census* Find(const std::string& kind, const Census& now) {
    const size_t hash = std::hash<std::string>{}(kind);
    for (const auto& [h, census] : entries_)
      if (h == hash) return &census;
    if (entries_.size() < kMaxReferences) entries_.emplace_back(hash, now);
    return nullptr;
  }
  size_t Size() const { return entries_.size(); }

 private:
  std::vector<std::pair<size_t, Census>> entries_;
};

int CountTree(const engine::Transform* t) {
  int n = 1;
  for (const engine::Transform* child : t->Children()) n += CountTree(child);
  return n;
}

/// The roots whose trees differ in size between `first` and `now`, as "root a->b".
std::string RootDiff(const Census& first, const Census& now, engine::Engine& engine) {
  std::string out;
  for (const engine::Transform* root : engine.GetWorld().Roots()) {
    const std::string& name = root->GetGameObject()->Name();
    const size_t hash = std::hash<std::string>{}(name);
    if (out.find(" " + name + " ") != std::string::npos) continue;
    if (first.Under(hash) != now.Under(hash))
      out += " " + name + " " + std::to_string(first.Under(hash)) + "->" +
             std::to_string(now.Under(hash));
  }
  return out;
}

std::string Describe(const Census& c) {
  std::string s =
      std::to_string(c.objects) + " objects, " + std::to_string(c.busEvents) + " bus events [";
  for (size_t i = 0; i < c.perEvent.size(); ++i)
    s += (i ? " " : "") + std::string(stackrunner::ToString(static_cast<stackrunner::EventID>(i))) +
         "=" + std::to_string(c.perEvent[i]);
  return s + "]";
}

/// Counts the error and warning lines logged while it lives, keeping the first few, and keeps
/// every line off stderr. (A LogCapture keeps every line, which grows over a long soak.)
class ProblemLog {
 public:
  ProblemLog()
      : id_(engine::Log::AddSink([this](const engine::LogEntry& e) {
          if (e.level != engine::LogLevel::Error && e.level != engine::LogLevel::Warning) return;
          ++count;
          if (first.size() < 5) first.push_back(e.message);
        })) {}
  ~ProblemLog() { engine::Log::RemoveSink(id_); }
  ProblemLog(const ProblemLog&) = delete;
  ProblemLog& operator=(const ProblemLog&) = delete;

  std::string First() const { return first.empty() ? "" : first.front(); }

  int count = 0;
  std::vector<std::string> first;

 private:
  int id_;
};

Census Take(engine::Engine& engine) {
  Census c;
  c.objects = engine.GetWorld().ObjectCount();
  for (const engine::Transform* root : engine.GetWorld().Roots()) {
    const size_t hash = std::hash<std::string>{}(root->GetGameObject()->Name());
    size_t i = 0;
    while (i < c.rootCount && c.roots[i].first != hash) ++i;
    if (i == kMaxRoots) continue;
    if (i == c.rootCount) c.roots[c.rootCount++] = {hash, 0};
    c.roots[i].second += CountTree(root);
  }
  if (auto* bus = engine.GetWorld().FindObjectOfType<stackrunner::EventDispatcher>()) {
    c.busEvents = bus->ListenerCount();
    for (int id = 0; id < kEventCount; ++id)
      c.perEvent[static_cast<size_t>(id)] =
          bus->ListenerCount(static_cast<stackrunner::EventID>(id));
  }
  return c;
}

TEST(Soak, ManyRunsLeaveObjectsListenersAndMemoryAsTheyWereWithNoErrorLogged) {
  const int runs = SoakRuns();
  ProblemLog log;
  HeadlessOptions options;
  options.keepRecords = false;
  HeadlessGame game(options);
  game.Boot(kSoakFrame);
  GameBot bot(game, /*seed=*/20261222u, kSoakFrame);
  ASSERT_TRUE(bot.WaitForGamePlay()) << bot.Problem();
  // Every file a run can need is parsed once and cached by the loader: load them all now, so
  // the first visit of a map late in the soak does not count as growth.
  for (int n = 1;; ++n) {
    const std::string map = "Maps/Map" + std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::path(STACKRUNNER_CONTENT_DIR) / "Resources" /
                                 (map + ".json")))
      break;
    ASSERT_NE(engine::Resources::Load(map), nullptr) << map;
  }
  for (const char* panel :
       {UIGamePlay::kPanelWin, UIGamePlay::kPanelLose, UIGamePlay::kPanelRevival,
        UIGamePlay::kPanelPause, UIGamePlay::kPanelSetting, UIGamePlay::kPanelRate,
        UIGamePlay::kPanelSkin})
    ASSERT_NE(engine::Resources::Load(panel), nullptr) << panel;

  // The first census on each (map, layout, stack, skin) is the reference for every later one.
  References reference;
  // Memory depends on the map being played (its bodies, colliders, particles): each map's
  // first quiet moment after the warm-up is the reference for its later ones.
  std::map<std::string, long long> mapMemory;
  long long peakGrowth = 0;
  int lastSampledRun = 0;
  std::string samples;  // memory in use every ten runs, KiB
  samples.reserve(static_cast<size_t>(runs) + 64);
  int mismatches = 0;
  bot.onSettled = [&](const BotTally& tally) {
    const auto& controller = stackrunner::GamePlayController::instance;
    // What the world legitimately depends on: the map, the layout, the runner's stack (a
    // revival restores the checkpoint's cubes) and the skin's decoration.
    const auto* runner = game.Engine().GetWorld().FindObjectOfType<stackrunner::PlayerMoverment>();
    const std::string key =
        controller->currentMapManager->GetGameObject()->Name() +
        (bot.Screen()->UIPlay->ActiveSelf() ? ", run layout" : ", home") + ", " +
        std::to_string(runner != nullptr ? runner->cubeList.size() : 0) + " cubes, skin " +
        std::to_string(engine::Prefs::GetInt(stackrunner::KeySave::CurrentSkin));
    const long long memory = MemoryInUse();  // before the census allocates anything
    const std::string mapName = controller->currentMapManager->GetGameObject()->Name();
    const Census now = Take(game.Engine());
    const Census* first = reference.Find(key, now);
    if (first != nullptr && !(*first == now) && ++mismatches <= 5)
      ADD_FAILURE() << "after rebuild " << tally.rebuilds << " (run " << tally.runs << ", " << key
                    << "): " << Describe(now) << "\n  first seen: " << Describe(*first)
                    << "\n  objects that differ:" << RootDiff(*first, now, game.Engine());
    // Warm after ten runs: every dialog has been built and the pools have grown by then.
    if (tally.runs >= 10) {
      auto [at, firstOnMap] = mapMemory.try_emplace(mapName, memory);
      if (!firstOnMap) peakGrowth = std::max(peakGrowth, memory - at->second);
    }
    if (tally.runs % 10 == 0 && tally.runs != lastSampledRun) {
      lastSampledRun = tally.runs;
      samples += " " + std::to_string(memory / 1024);
    }
  };

  // The screen listens from the start: the per-event counts see its listeners.
  const Census atStart = Take(game.Engine());
  int listeners = 0;
  for (int n : atStart.perEvent) listeners += n;
  EXPECT_GE(listeners, 14) << Describe(atStart);

  for (int run = 0; run < runs; ++run) {
    ASSERT_TRUE(bot.PlayRun()) << "run " << run << ": " << bot.Problem();
    ASSERT_EQ(log.count, 0) << "run " << run << ": " << log.First();
  }
  const BotTally& t = bot.Tally();
  std::printf(
      "[soak] %d runs: %d wins, %d losses, %d revival offers (%d taken, %d followed by the "
      "lose dialog), %d retries, %d skips, %d homes, %d pauses, %d skin presses, %d dialogs, "
      "%d rebuilds, %zu kinds of quiet moment; memory growth on a map after warm-up at most %lld "
      "bytes; KiB in use every "
      "ten runs:%s\n",
      t.runs, t.wins, t.losses, t.revivalOffers, t.revivals, t.losesAfterRevival, t.retries,
      t.skips, t.homes, t.pauses, t.skinPresses, t.panelsOpened, t.rebuilds, reference.Size(),
      peakGrowth, samples.c_str());

  EXPECT_EQ(log.count, 0) << log.First();
  EXPECT_EQ(t.losesAfterRevival, 0) << "a revival taken ended in the lose dialog";
  EXPECT_LE(peakGrowth, kMemorySlackBytes);
  // Every kind of run came up.
  EXPECT_GT(t.wins, 0);
  EXPECT_GT(t.losses, 0);
  EXPECT_GT(t.revivals, 0);
  EXPECT_GT(t.revivalOffers, t.revivals) << "some offers declined";
  EXPECT_GT(t.retries, 0);
  EXPECT_GT(t.skinPresses, 0);
  EXPECT_GT(t.pauses, 0);
}

}  // namespace
}  // namespace reliability
