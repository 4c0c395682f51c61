// Kills a process that saves in a loop, many times at random moments, and checks after each
// kill that the store opens cleanly with the last committed pair of values.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/PrefsTestFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/tools/prefs_kill_writer.h"

namespace engine {
namespace {

constexpr int kKills = 60;
constexpr int kMaxDelayMs = 30;

/// The writer, running, and the last counter it reported as committed.
class Writer {
 public:
  explicit Writer(const std::filesystem::path& dataDir)
      : process_({STACKRUNNER_TOOL_prefs_kill_writer, dataDir.string()}) {}

  /// Reads what the writer printed; blocks until it prints a line or, with `toEnd`, until it
  /// has gone. False when the pipe ended first.
  bool Read(bool toEnd) {
    while (std::optional<std::string> line = process_.ReadLine()) {
      lastCommitted_ = std::stoi(*line);
      if (!toEnd) return true;
    }
    return toEnd;
  }

  /// Kills the writer with SIGKILL and reaps it; true when it was still running until then.
  bool Kill() {
    const int status = process_.Stop(SIGKILL);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  /// The last counter the writer reported as committed; -1 when none.
  int lastCommitted() const { return lastCommitted_; }

 private:
  testing_support::ChildProcess process_;
  int lastCommitted_ = -1;
};

TEST(SqlitePrefsBackend, KilledWhileSavingKeepsTheLastSaveWhole) {
  prefs_test::TestFolder folder;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMs(1, kMaxDelayMs);

  int reported = 0;  // highest counter any writer reported as committed
  int waitedForASave = 0;
  for (int attempt = 0; attempt < kKills; ++attempt) {
    SCOPED_TRACE("kill " + std::to_string(attempt));
    Writer writer(folder.path());
    // Most kills land in the save loop; every third may land while the writer starts up.
    if (attempt % 3 != 0) {
      ASSERT_TRUE(writer.Read(false)) << "the writer stopped before saving";
      ++waitedForASave;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    ASSERT_TRUE(writer.Kill()) << "the writer ended on its own (see its log above)";
    writer.Read(true);
    reported = std::max(reported, writer.lastCommitted());

    LogCapture log;
    PrefStore store(std::make_unique<SqlitePrefsBackend>(folder.path()));
    ASSERT_TRUE(log.Entries().empty()) << log.Entries()[0].message;
    const int counter = store.GetInt(prefs_kill_writer::kCounterKey);
    // Each save is printed before the next begins, so at most one save was not reported.
    ASSERT_GE(counter, reported);
    ASSERT_LE(counter, reported + 1);
    const std::string text = store.GetString(prefs_kill_writer::kTextKey);
    ASSERT_TRUE(text == (counter == 0 ? "" : prefs_kill_writer::TextFor(counter)))
        << "the counter " << counter
        << " and its text come from different saves: " << text.substr(0, 24);
    reported = counter;
  }
  EXPECT_GE(reported, waitedForASave) << "every writer waited for saved at least once";
}

}  // namespace
}  // namespace engine
