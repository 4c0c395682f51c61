// Kills a process that saves in a loop, many times at random moments, and checks after each
// kill that the store opens cleanly with the last committed pair of values.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/engine/prefs/PrefsTestFolder.h"
#include "tests/tools/prefs_kill_writer.h"

extern char** environ;

namespace engine {
namespace {

constexpr int kKills = 60;
constexpr int kMaxDelayMs = 30;

/// The writer, running, with its stdout on a pipe.
class Writer {
 public:
  explicit Writer(const std::filesystem::path& dataDir) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe2 failed";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string tool = STACKRUNNER_TOOL_prefs_kill_writer;
    std::string dir = dataDir.string();
    char* argv[] = {tool.data(), dir.data(), nullptr};
    int rc = posix_spawn(&pid_, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
    if (rc != 0) {
      pid_ = -1;
      ADD_FAILURE() << "could not start " << tool << ": " << std::strerror(rc);
    }
  }
  ~Writer() {
    if (pid_ > 0) Kill();  // a failed assertion must not leave it running
    if (out_ >= 0) close(out_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  /// Reads what the writer printed; blocks until it prints a line or, with `toEnd`, until it
  /// has gone. False when the pipe ended first.
  bool Read(bool toEnd) {
    char chunk[4096];
    for (;;) {
      ssize_t n = read(out_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return toEnd;
      pending_.append(chunk, static_cast<size_t>(n));
      bool gotLine = false;
      for (size_t end; (end = pending_.find('\n')) != std::string::npos; gotLine = true) {
        lastCommitted_ = std::stoi(pending_.substr(0, end));
        pending_.erase(0, end + 1);
      }
      if (gotLine && !toEnd) return true;
    }
  }

  /// Kills the writer with SIGKILL and reaps it; true when it was still running until then.
  bool Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  /// The last counter the writer reported as committed; -1 when none.
  int lastCommitted() const { return lastCommitted_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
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
