// reliability_player: the game, headless, playing on its own and saving to the SQLite store
// in the folder given as its first argument, until it is killed. The save-kill test
// (tests/reliability/SaveKill_test.cpp) starts it again and again and kills it at random
// moments.
//
// It boots like the headless runner ("Loading", then "GamePlay") and the bot plays run after
// run through the screen and the dialogs, so the saves are the game's own: first-launch
// values, coins credited by the win dialog, levels, skins, upgrades, tutorials. Every commit
// of the store is reported on stdout, one line each, flushed before and after it:
//   begin <digest>          about to commit the values whose PrefsDigest is <digest>
//   done <digest> <gold>    that commit returned; "Gold" in it
// so after a kill the store must hold the last "done" values or the "begin" after them.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/reliability/GameBot.h"
#include "tests/reliability/PrefsDigest.h"

namespace {

/// The SQLite backend, reporting each commit on stdout.
class ReportingBackend final : public engine::PrefsBackend {
 public:
  explicit ReportingBackend(const std::string& dataDir) : inner_(dataDir) {}

  std::map<std::string, engine::PrefValue> Load() override { return inner_.Load(); }

  bool Commit(const std::map<std::string, engine::PrefValue>& values) override {
    const uint64_t digest = reliability::PrefsDigest(values);
    std::printf("begin %016" PRIx64 "\n", digest);
    std::fflush(stdout);
    const bool ok = inner_.Commit(values);
    if (ok) {
      int gold = 0;
      if (auto it = values.find("Gold"); it != values.end())
        if (const auto* g = std::get_if<int32_t>(&it->second)) gold = *g;
      std::printf("done %016" PRIx64 " %d\n", digest, gold);
      std::fflush(stdout);
    }
    return ok;
  }

  bool Accepts(const std::map<std::string, engine::PrefValue>& held, const std::string& key,
               const engine::PrefValue& value, std::string& reason) const override {
    return inner_.Accepts(held, key, value, reason);
  }

 private:
  engine::SqlitePrefsBackend inner_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER [SEED]\n", argv[0]);
    return 2;
  }
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
  constexpr float kFrame = 0.05f;
  engine::PrefStore store(std::make_unique<ReportingBackend>(argv[1]));
  reliability::HeadlessGame game(reliability::SavesIn(store));
  game.Boot(kFrame);
  reliability::GameBot bot(game, seed, kFrame);
  if (!bot.WaitForGamePlay()) {
    std::fprintf(stderr, "reliability_player: %s\n", bot.Problem().c_str());
    return 3;
  }
  for (;;) {
    if (!bot.PlayRun()) {
      std::fprintf(stderr, "reliability_player: %s\n", bot.Problem().c_str());
      return 3;
    }
    // A revived run must restart from its flag: a lose dialog right after one is a fault of
    // the game, so the player stops and the save-kill test shows this log.
    if (bot.Tally().losesAfterRevival > 0) {
      std::fprintf(stderr, "reliability_player: the lose dialog opened after a revival\n");
      return 3;
    }
  }
}
