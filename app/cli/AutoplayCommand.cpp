// `stackrunner-cli autoplay`: the playtest bot plays levels headless at full speed and prints
// one line per level: result, cubes at the finish line, multiplier, coins, time; then how
// many were won, and how much game time was played in how much wall time. Exit code 0 when
// every level played was won.
//
// Levels at once. Every level starts from a fresh launch with its own saves in memory and
// the engine's random seed, so a level plays the same alone, after others or in another
// process. With --jobs N above 1 each level is played in a child process of its own (fork:
// the engine has process-wide singletons, so threads in one process would share them), at
// most N at a time, the longest maps first. A child writes exactly what the one-process run
// prints for its level (the bot's --verbose and --trace lines included) into a pipe, then a
// small binary report (won, game seconds) after it; the parent reads every pipe as it fills
// (a child with much to say never blocks on a full pipe), and prints each level's text in
// level order as soon as the levels before it are done. So the standard output is the
// one-process output byte for byte, except the wall time and the ratio on the last line.
// Standard error is not put in order: what a child writes there (its log lines) goes straight
// to the parent's, mixed with the other children's as it comes.
//
// Shared start-up work (the component registry and whatever else a game keeps for the next
// one in the process) is done once in the parent before the first fork, by making and
// dropping one game: the children inherit it instead of each doing it again. A level after that is
// the same as a level after others in one process, which plays as it does alone.
//
// Failures. A child that dies by a signal, exits with another code or ends without its report
// is that level's failure, printed in its place with what happened; the exit code is then 3.
// A child asks the kernel to kill it when the parent dies (Linux), and kills itself when the
// parent died before it asked (EndWithParent), so an interrupted or killed parent leaves no
// child running, and every child of a stopped run ends the same way, by SIGKILL.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/Commands.h"
#include "app/cli/Panel.h"
#include "app/common/ArgNumber.h"
#include "engine/content/Resources.h"
#include "tools/EndWithParent.h"
#include "tools/HeadlessGame.h"
#include "tools/PlaytestBot.h"

namespace {

using stackrunner::tools::BotOptions;
using stackrunner::tools::LevelResult;

/// Exit code when a level's process crashed or could not run.
constexpr int kExitChildFailed = 3;

void Usage() {
  std::puts(
      "usage: stackrunner-cli autoplay [LEVEL | FROM-TO ...] [--straight] [--no-buttons]\n"
      "                                [--dt SECONDS] [--jobs N] [--verbose] [--trace]\n"
      "                                [--effects] [--content DIR]\n"
      "  Plays each level (default: every shipped map) from a fresh launch with the saves of a\n"
      "  player who reached it, and prints per level: result, cubes at the finish line,\n"
      "  multiplier, coins and game time; then the levels won, and the game time played\n"
      "  against the wall time it took. The bot steers by what it sees ahead; --straight is\n"
      "  the careless bot that only runs straight on; --no-buttons never presses add-cube or\n"
      "  shoot. --verbose shows the bot's plan twice a second, --trace the runner every frame.\n"
      "  --effects also advances trails and particles as a drawn game does (nothing else of the\n"
      "  game changes; slower).\n"
      "  --jobs N plays up to N levels at once, each in a process of its own (default: one per\n"
      "  core, at most one per level; 1: one after another in this process); standard output\n"
      "  is the same either way but for the wall time.\n"
      "  Exit code 0 when every level was won, 1 when one was not, 3 when a level's process\n"
      "  crashed (its line says how), 2 for a bad argument.\n"
      "       stackrunner-cli autoplay --panel [LEVEL...] [--seeds N] [--jobs N]\n"
      "                                [--tsv FILE] [--plot FILE.svg]\n"
      "  A panel of bots plays each level with seeds 1..N (default 8): the planning bot, a\n"
      "  human-like one (its plan 150-250 ms late, each steer 0.2 lanes off on average) and\n"
      "  the straight runner; the table gives per level each bot's win rate and, for the two\n"
      "  steering ones, the cubes at the finish, the multiplier and the coins. --tsv writes it\n"
      "  as tab-separated values, --plot draws the win rates across the levels as an SVG.\n"
      "  Exit code 1 when the planning bot lost a run.");
}

// The highest level number (and --jobs) the command line takes.
constexpr long kMaxLevel = 10000;

// A whole number in 1..kMaxLevel filling all of `text`.
bool ParseLevel(std::string_view text, long& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 1 && out <= kMaxLevel;
}

bool ParseLevels(const std::string& arg, std::vector<int>& out) {
  const size_t dash = arg.find('-');
  const std::string_view text(arg);
  long a = 0;
  long b = 0;
  if (dash == std::string::npos) {
    if (!ParseLevel(text, a)) return false;
    out.push_back(static_cast<int>(a));
    return true;
  }
  if (!ParseLevel(text.substr(0, dash), a) || !ParseLevel(text.substr(dash + 1), b) || b < a)
    return false;
  for (long n = a; n <= b; ++n) out.push_back(static_cast<int>(n));
  return true;
}

// The level's line, as the table under the header shows it.
void PrintResult(const LevelResult& r) {
  const std::string cubes = r.cubesAtFinish >= 0 ? std::to_string(r.cubesAtFinish) : "-";
  std::string multiplier = "-";
  if (r.won) multiplier = std::to_string(r.multiplier).insert(0, 1, 'x');
  std::printf("%5d  %-8s  %15s  %10s  %5d  %5.1f s", r.level, r.outcome.c_str(), cubes.c_str(),
              multiplier.c_str(), r.coins, r.seconds);
  if (!r.won) std::printf("  (%s at %.0f)", r.note.c_str(), r.distance);
  if (r.cubesAdded + r.ballsShot > 0)
    std::printf("  [%d cube(s) added, %d ball(s)]", r.cubesAdded, r.ballsShot);
  std::printf("\n");
}

// What became of one level, however it was played.
struct Played {
  bool won = false;
  bool processFailed = false;  // its process crashed or could not run
  float seconds = 0.f;         // game time from the first input to the end
};

// ---------------------------------------------------------------------------------------------
// Levels in child processes.

// Written by a child after its level's text: the last bytes of its pipe.
struct ChildReport {
  uint32_t magic;
  int32_t won;
  float seconds;
};
constexpr uint32_t kReportMagic = 0x41505231u;  // "APR1"

void WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<size_t>(n);
  }
}

struct Child {
  pid_t pid = -1;
  int fd = -1;  // read end of its pipe
  size_t index = 0;
};

// The level's failure line in the table's columns.
void PrintFailure(int level, const char* outcome, const std::string& what) {
  std::printf("%5d  %-8s  %15s  %10s  %5s  %7s  (%s)\n", level, outcome, "-", "-", "-", "-",
              what.c_str());
}

// Runs in the child: plays the level with standard output going to `fd`, then reports.
[[noreturn]] void PlayInChild(int level, const BotOptions& options, int fd, pid_t parent) {
  stackrunner::tools::EndWithParent(parent);
  if (fd != STDOUT_FILENO) {
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  const LevelResult r = stackrunner::tools::PlayLevel(level, options);
  PrintResult(r);
  std::fflush(stdout);
  const ChildReport report{kReportMagic, r.won ? 1 : 0, r.seconds};
  WriteAll(STDOUT_FILENO, &report, sizeof(report));
  // NOTE: _exit, not exit: the parent's exit handlers and static objects are the parent's.
  ::_exit(0);
}

// Makes and drops one game, so that what a game builds once per process (the component
// registry and what else it keeps for the next game) is built before the children are forked.
void WarmUp(const BotOptions& options) {
  stackrunner::tools::HeadlessOptions headless;
  headless.contentRoot = options.contentRoot;
  stackrunner::tools::HeadlessGame game(headless);
}

// What the child's text and exit status say about its level; the report is cut off `text`.
Played Collect(int level, int status, std::string& text) {
  Played played;
  ChildReport report{};
  bool reported = false;
  if (text.size() >= sizeof(report)) {
    std::memcpy(&report, text.data() + text.size() - sizeof(report), sizeof(report));
    reported = report.magic == kReportMagic;
  }
  if (reported) text.resize(text.size() - sizeof(report));
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && reported) {
    played.won = report.won != 0;
    played.seconds = report.seconds;
    return played;
  }
  played.processFailed = true;
  // A line cut short by the crash ends before the failure line starts.
  if (!text.empty() && text.back() != '\n') std::fputc('\n', stdout);
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = ::strsignal(sig);
    PrintFailure(
        level, "crashed",
        "killed by signal " + std::to_string(sig) + (name ? std::string(", ") + name : ""));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    PrintFailure(level, "failed", "exited with code " + std::to_string(WEXITSTATUS(status)));
  } else {
    PrintFailure(level, "failed", "ended without a result");
  }
  return played;
}

// A level's place in the parallel run.
struct Slot {
  enum class State { Waiting, Running, Ended, NotStarted } state = State::Waiting;
  std::string text;  // what its child wrote so far
  int status = 0;    // its child's wait status, once ended
  std::string why;   // NotStarted: why it could not start or was stopped
};

// The order to start the levels in: the longest first, so that with fewer jobs than levels
// no long level starts last and runs alone. A level's map file size stands for its length
// (the track and what is on it); ties keep level order.
std::vector<size_t> StartOrder(const std::vector<int>& levels, const BotOptions& options) {
  const std::filesystem::path maps =
      std::filesystem::path(options.contentRoot.empty() ? engine::Resources::ContentRoot()
                                                        : options.contentRoot) /
      "Resources" / "Maps";
  std::vector<uintmax_t> size(levels.size(), 0);
  for (size_t i = 0; i < levels.size(); ++i) {
    std::error_code ec;
    const uintmax_t bytes =
        std::filesystem::file_size(maps / ("Map" + std::to_string(levels[i]) + ".json"), ec);
    size[i] = ec ? 0 : bytes;
  }
  std::vector<size_t> order(levels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return size[a] > size[b]; });
  return order;
}

std::vector<Played> PlayInChildren(const std::vector<int>& levels, const BotOptions& options,
                                   size_t jobs) {
  WarmUp(options);
  const std::vector<size_t> order = StartOrder(levels, options);
  const pid_t self = ::getpid();
  std::vector<Played> played(levels.size());
  std::vector<Slot> slots(levels.size());
  std::vector<Child> running;
  std::vector<pollfd> waiting;
  size_t next = 0;     // the next level to start, in `order`
  size_t printed = 0;  // levels printed so far, in order
  char buffer[16384];
  while (printed < levels.size()) {
    while (running.size() < jobs && next < levels.size()) {
      const size_t index = order[next++];
      Slot& slot = slots[index];
      int fds[2];
      if (::pipe(fds) != 0) {
        slot.state = Slot::State::NotStarted;
        slot.why = std::string("could not open a pipe: ") + std::strerror(errno);
        continue;
      }
      std::fflush(stdout);  // what is buffered must not be written by the child too
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        for (const Child& c : running) ::close(c.fd);
        PlayInChild(levels[index], options, fds[1], self);
      }
      const int error = errno;
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        slot.state = Slot::State::NotStarted;
        slot.why = std::string("could not start a process: ") + std::strerror(error);
        continue;
      }
      slot.state = Slot::State::Running;
      running.push_back({pid, fds[0], index});
    }

    if (!running.empty()) {
      waiting.clear();
      for (const Child& c : running) waiting.push_back({c.fd, POLLIN, 0});
      if (::poll(waiting.data(), waiting.size(), -1) < 0) {
        // On EINTR nothing is ready and the loop polls again. Any other error would come back
        // at once every time: the run stops, every level not yet done failing with the reason.
        const int error = errno;
        waiting.clear();
        if (error != EINTR) {
          const std::string why =
              std::string("stopped: waiting for the levels' processes failed: ") +
              std::strerror(error);
          std::fprintf(stderr, "autoplay: %s\n", why.c_str());
          for (const Child& c : running) {
            ::kill(c.pid, SIGKILL);
            ::close(c.fd);
            while (::waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            slots[c.index].state = Slot::State::NotStarted;
            slots[c.index].why = why;
          }
          running.clear();
          for (; next < levels.size(); ++next) {
            slots[order[next]].state = Slot::State::NotStarted;
            slots[order[next]].why = why;
          }
        }
      }
      for (size_t i = waiting.size(); i-- > 0;) {
        if (waiting[i].revents == 0) continue;
        const Child c = running[i];
        const ssize_t n = ::read(c.fd, buffer, sizeof(buffer));
        if (n > 0) {
          slots[c.index].text.append(buffer, static_cast<size_t>(n));
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The end of the pipe: the child has exited or is about to.
        ::close(c.fd);
        int status = 0;
        while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        slots[c.index].state = Slot::State::Ended;
        slots[c.index].status = status;
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }

    // Whatever is done prints now, in level order.
    for (; printed < levels.size(); ++printed) {
      Slot& slot = slots[printed];
      if (slot.state == Slot::State::Ended) {
        played[printed] = Collect(levels[printed], slot.status, slot.text);
      } else if (slot.state == Slot::State::NotStarted) {
        PrintFailure(levels[printed], "failed", slot.why);
        played[printed].processFailed = true;
      } else {
        break;
      }
      slot.text = std::string();
      std::fflush(stdout);
    }
  }
  return played;
}

}  // namespace

int RunAutoplay(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  BotOptions options;
  std::vector<int> levels;
  long jobs = 0;  // 0: one per core
  bool panel = false;
  long seeds = 8;
  std::string tsv, plot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--panel") {
      panel = true;
    } else if (arg == "--seeds" && i + 1 < argc) {
      if (!ParseLevel(argv[++i], seeds)) {
        std::fprintf(stderr, "autoplay: --seeds takes a whole number from 1, not '%s'\n", argv[i]);
        return 2;
      }
    } else if (arg == "--tsv" && i + 1 < argc) {
      tsv = argv[++i];
    } else if (arg == "--plot" && i + 1 < argc) {
      plot = argv[++i];
    } else if (arg == "--straight") {
      options.straight = true;
    } else if (arg == "--no-buttons") {
      options.useButtons = false;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--effects") {
      options.effects = true;
    } else if (arg == "--dt" || arg == "--jobs") {
      std::string error;
      const char* v = i + 1 < argc ? argv[++i] : nullptr;
      std::optional<double> dt;
      std::optional<long> n;
      if (arg == "--dt" && (dt = stackrunner::app::ParseRealArg(arg, v, 1e-4, 0.1, error)))
        options.dt = static_cast<float>(*dt);
      else if (arg == "--jobs" && (n = stackrunner::app::ParseWholeArg(arg, v, 1, 256, error)))
        jobs = *n;
      else {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        Usage();
        return 2;
      }
    } else if (arg == "--content" && i + 1 < argc) {
      options.contentRoot = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (!ParseLevels(arg, levels)) {
      std::fprintf(stderr, "autoplay: unknown argument '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  if (!(options.dt > 0.f && options.dt <= 0.1f)) {
    std::fprintf(stderr, "autoplay: --dt must be in (0, 0.1]\n");
    return 2;
  }
  const std::vector<int> shipped = stackrunner::tools::ShippedLevels(
      options.contentRoot.empty() ? engine::Resources::ContentRoot() : options.contentRoot);
  if (shipped.empty()) {
    std::fprintf(stderr, "autoplay: no maps to play\n");
    return 2;
  }
  for (int level : levels) {
    if (std::find(shipped.begin(), shipped.end(), level) != shipped.end()) continue;
    std::fprintf(stderr, "autoplay: there is no map %d (the maps are %d..%d)\n", level,
                 shipped.front(), shipped.back());
    Usage();
    return 2;
  }
  if (panel)
    return RunPanel(levels, options, jobs, static_cast<int>(std::min(seeds, 1000L)), tsv, plot);
  if (levels.empty()) levels = shipped;
  if (jobs == 0) jobs = static_cast<long>(UsableCores());
  jobs = std::min(jobs, static_cast<long>(levels.size()));

  std::printf("%s bot, %zu level(s)\n", options.straight ? "straight-only" : "steering",
              levels.size());
  std::printf("level  result    cubes at finish  multiplier  coins  time\n");
  std::vector<Played> played;
  if (jobs == 1) {
    for (int level : levels) {
      const LevelResult r = stackrunner::tools::PlayLevel(level, options);
      PrintResult(r);
      std::fflush(stdout);
      played.push_back({r.won, false, r.seconds});
    }
  } else {
    played = PlayInChildren(levels, options, static_cast<size_t>(jobs));
  }

  int won = 0;
  bool processFailed = false;
  float gameSeconds = 0.f;
  for (const Played& p : played) {
    won += p.won ? 1 : 0;
    processFailed = processFailed || p.processFailed;
    gameSeconds += p.seconds;
  }
  std::printf("won %d of %zu\n", won, levels.size());
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("played %.1f s of game time in %.2f s of wall time: %.0fx real time\n", gameSeconds,
              wall, wall > 0.0 ? gameSeconds / wall : 0.0);
  if (processFailed) return kExitChildFailed;
  return won == static_cast<int>(levels.size()) ? 0 : 1;
}
