// The playtest bot on the shipped levels: the steering bot wins every one of them, at the
// frame rates players have; the careless bot that only runs straight on loses some, so the
// walls and the lava on the road matter. Levels played at once, each in a process of its
// own, print what one process playing them one after another prints; a level whose process
// is killed is that level's failure, and stopping the run stops every level's process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/content/ContentTools.h"
#include "tests/support/ChildProcess.h"
#include "tools/EndWithParent.h"
#include "tools/LevelTools.h"

namespace content_test {
namespace {

struct Tally {
  int won = 0;
  int played = 0;
};

// The summary line "won W of N".
Tally Summary(const std::string& output) {
  Tally t;
  std::smatch m;
  if (std::regex_search(output, m, std::regex("won (\\d+) of (\\d+)"))) {
    t.won = std::stoi(m[1]);
    t.played = std::stoi(m[2]);
  }
  return t;
}

TEST(PlaytestBot, WinsEveryShippedLevelWithOneWinEach) {
  for (const char* dt : {"0.016667", "0.05"}) {
    SCOPED_TRACE(std::string("frames of ") + dt + " s");
    const CliResult r = RunCli(std::string("autoplay --dt ") + dt);
    const Tally t = Summary(r.output);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GE(t.played, 12) << r.output;
    EXPECT_EQ(t.won, t.played) << r.output;
    EXPECT_EQ(LinesWith(r.output, "won twice"), 0) << r.output;
    // Every line shows what a level ended with: cubes at the finish and the multiplier they
    // climbed to (one cube per ladder step).
    std::smatch m;
    std::string rest = r.output;
    int lines = 0;
    const std::regex line("\\n\\s*(\\d+)\\s+won\\s+(\\d+)\\s+x(\\d+)\\s+(\\d+)\\s+([0-9.]+) s");
    while (std::regex_search(rest, m, line)) {
      ++lines;
      const int cubes = std::stoi(m[2]);
      const int multiplier = std::stoi(m[3]);
      EXPECT_EQ(multiplier, std::min(cubes, 20)) << m[0];
      EXPECT_GT(std::stof(m[5]), 10.f) << "a level takes a while: " << m[0];
      rest = m.suffix();
    }
    EXPECT_EQ(lines, t.played) << r.output;
  }
}

TEST(PlaytestBot, ARunnerThatOnlyRunsStraightOnLosesSomeLevels) {
  const CliResult r = RunCli("autoplay --straight");
  const Tally t = Summary(r.output);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_GE(t.played, 12);
  EXPECT_LE(t.won, t.played / 2) << r.output;
  EXPECT_GE(t.won, 1) << "the gentle first map is won even so: " << r.output;
  EXPECT_GE(LinesWith(r.output, "a wall reached the body"), 1) << r.output;
  EXPECT_GE(LinesWith(r.output, "burnt out in lava"), 1) << r.output;
}

TEST(PlaytestBot, PlaysTheLevelsNamedAndSaysWhatItDid) {
  const CliResult r = RunCli("autoplay 1 3");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Summary(r.output).played, 2);
  EXPECT_NE(r.output.find("level  result    cubes at finish  multiplier  coins  time"),
            std::string::npos)
      << r.output;
  for (const char* args : {"3-1", "--jobs 0", "--jobs two"}) {
    const CliResult bad = RunCli(std::string("autoplay ") + args, true);
    EXPECT_EQ(bad.exitCode, 2) << args << ": " << bad.output;
  }
}

// The panel: each bot's win rate per level in the table, the same numbers in the
// tab-separated file, and a plot of them. The planning bot wins the first map and the
// straight runner too; the human-like bot plays the plan with late, imprecise hands, so its
// runs end differently from the plan's.
TEST(PlaytestBot, APanelOfBotsTabulatesAndPlotsEachLevel) {
  ScratchDir dir("panel");
  const std::string tsv = dir / "panel.tsv", plot = dir / "panel.svg";
  const CliResult r =
      RunCli("autoplay --panel 1 2 --seeds 2 --jobs 2 --tsv " + tsv + " --plot " + plot);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("plan: win cubes     x coins | human: win"), std::string::npos)
      << r.output;
  EXPECT_TRUE(
      std::regex_search(r.output, std::regex("\\n\\s+1  First steps\\s+Lagoon\\s+\\|\\s+100%")))
      << r.output;
  std::ifstream in(tsv);
  std::string header, one, two;
  ASSERT_TRUE(std::getline(in, header) && std::getline(in, one) && std::getline(in, two));
  EXPECT_EQ(header.rfind("level\ttitle\ttheme\tplan_win\tplan_cubes\tplan_multiplier", 0), 0u)
      << header;
  const auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string c; std::getline(s, c, '\t');) out.push_back(c);
    return out;
  };
  const std::vector<std::string> first = cells(one), second = cells(two);
  ASSERT_EQ(first.size(), 15u) << one;
  ASSERT_EQ(second.size(), 15u) << two;
  EXPECT_EQ(first[0], "1");
  EXPECT_EQ(first[3], "1") << "the planning bot wins";
  EXPECT_EQ(second[3], "1");
  EXPECT_EQ(first[11], "1") << "the straight runner wins the first map";
  EXPECT_EQ(second[11], "0") << "and not the second";
  EXPECT_TRUE(first[5] != first[9] || first[6] != first[10] || second[5] != second[9] ||
              second[6] != second[10])
      << "the human's runs end as the plan's do: " << one << " / " << two;
  std::string svg;
  ASSERT_TRUE(stackrunner::tools::ReadTextFile(plot, svg));
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("human win rate"), std::string::npos);
  for (const char* bad : {"--panel --seeds 0", "--panel --seeds x"})
    EXPECT_EQ(RunCli(std::string("autoplay ") + bad).exitCode, 2) << bad;
}

// The output with the wall time and the ratio on its last line taken out (they are the only
// part that may differ from one run to the next).
std::string WithoutWallTime(const std::string& output) {
  return std::regex_replace(output, std::regex("in [0-9.]+ s of wall time: [0-9]+x real time"),
                            "in (wall time)");
}

TEST(PlaytestBot, PlaysLevelsAtOnceWithTheOutputOfOneAfterAnother) {
  // Lost and won levels with their notes; the bot's own lines (--verbose) with each level;
  // more levels than jobs.
  for (const char* args : {"1-4 --straight", "2 3 --verbose"}) {
    SCOPED_TRACE(args);
    const CliResult one = RunCli(std::string("autoplay --jobs 1 ") + args);
    const CliResult many = RunCli(std::string("autoplay --jobs 3 ") + args);
    EXPECT_EQ(many.exitCode, one.exitCode) << many.output;
    EXPECT_EQ(WithoutWallTime(many.output), WithoutWallTime(one.output));
    // The last line adds up the game time of the levels' lines.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(many.output, m, std::regex("played ([0-9.]+) s of game time")))
        << many.output;
    float sum = 0.f;
    int lines = 0;
    std::string rest = many.output;
    std::smatch level;
    while (std::regex_search(rest, level, std::regex("\\n\\s*\\d+  \\w+ .* ([0-9.]+) s"))) {
      sum += std::stof(level[1]);
      ++lines;
      rest = level.suffix();
    }
    EXPECT_EQ(lines, Summary(many.output).played) << many.output;
    EXPECT_NEAR(std::stof(m[1]), sum, 0.05f * static_cast<float>(lines) + 0.05f) << many.output;
  }
}

// Trails and particles are skipped by default: only drawing reads them. Every level plays the
// same with them advanced, frame by frame (the runner's state each frame) and in its result.
TEST(PlaytestBot, PlaysTheSameWithTheEffectsAdvanced) {
  for (const char* dt : {"0.016667", "0.05"}) {
    SCOPED_TRACE(std::string("frames of ") + dt + " s");
    const std::string args = std::string("autoplay --trace --dt ") + dt;
    const CliResult without = RunCli(args);
    const CliResult with = RunCli(args + " --effects");
    EXPECT_EQ(without.exitCode, 0) << without.output;
    EXPECT_EQ(with.exitCode, without.exitCode);
    EXPECT_GT(LinesWith(without.output, "    f "), 1000) << "the trace shows every frame";
    EXPECT_EQ(WithoutWallTime(with.output), WithoutWallTime(without.output));
  }
}

/// The state letter and parent of process `pid` from /proc; false when there is none.
bool ReadStat(pid_t pid, char& state, pid_t& parent) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const size_t close = line.rfind(')');  // the name in brackets may hold anything
  if (close == std::string::npos) return false;
  return std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2;
}

/// The child processes of `cli`, once there are `n` of them (fewer if it ends first).
std::vector<pid_t> WaitForChildren(const testing_support::ChildProcess& cli, size_t n) {
  std::vector<pid_t> children;
  while (cli.Running()) {
    children.clear();
    // Processes come and go while the folder is read: errors end the pass, not the test.
    std::error_code ec;
    for (std::filesystem::directory_iterator e("/proc", ec), end; !ec && e != end;
         e.increment(ec)) {
      const std::string name = e->path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      char state = 0;
      pid_t parent = 0;
      if (ReadStat(std::stoi(name), state, parent) && parent == cli.Pid() && state != 'Z')
        children.push_back(std::stoi(name));
    }
    char state = 0;
    pid_t parent = 0;
    if (children.size() >= n || !ReadStat(cli.Pid(), state, parent) || state == 'Z') break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return children;
}

// A level's process that dies is that level's failure, with the signal that ended it; the
// run goes on to its summary and says so in its exit code. (Frames of a thousandth of a
// second: the levels are still early on when they are killed.)
TEST(PlaytestBot, ALevelWhoseProcessIsKilledIsReportedAsItsFailure) {
  testing_support::ChildProcess cli(
      {STACKRUNNER_CLI_PATH, "autoplay", "12", "12", "--jobs", "2", "--dt", "0.001"}, "/dev/null");
  const std::vector<pid_t> children = WaitForChildren(cli, 2);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(::kill(children[0], SIGKILL), 0);
  EXPECT_EQ(::kill(children[1], SIGTERM), 0);
  const std::string out = cli.ReadAll();
  const int status = cli.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << out;
  EXPECT_EQ(LinesWith(out, "   12  crashed"), 2) << out;
  EXPECT_EQ(LinesWith(out, "(killed by signal 9"), 1) << out;
  EXPECT_EQ(LinesWith(out, "(killed by signal 15"), 1) << out;
  EXPECT_NE(out.find("\nwon 0 of 2\n"), std::string::npos) << out;
}

// How a process ends whose parent ends, when the parent ends before the process asks to end
// with it (`parentFirst`: between the fork and the request, which a busy machine can make
// long) or after. This test process adopts it once its parent is gone (it is its
// "subreaper"), so it can see how it ended.
int EndingOfAChildWithParentGone(bool parentFirst) {
  EXPECT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int asked[2];  // the grandchild says here that it has asked
  int child[2];  // the middle process says here who its child is
  EXPECT_EQ(::pipe(asked), 0);
  EXPECT_EQ(::pipe(child), 0);
  const pid_t middle = ::fork();
  if (middle == 0) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::alarm(60);  // one left running ends by SIGALRM: the failure, not a hung test
      if (parentFirst) {
        while (::getppid() == parent) ::usleep(1000);
      }
      stackrunner::tools::EndWithParent(parent);
      const char byte = 1;
      (void)!::write(asked[1], &byte, 1);
      for (;;) ::pause();
    }
    (void)!::write(child[1], &pid, sizeof(pid));
    char byte = 0;
    if (!parentFirst) (void)!::read(asked[0], &byte, 1);
    ::_exit(0);
  }
  ::close(asked[1]);
  ::close(child[1]);
  pid_t pid = -1;
  EXPECT_EQ(::read(child[0], &pid, sizeof(pid)), static_cast<ssize_t>(sizeof(pid)));
  ::close(asked[0]);
  ::close(child[0]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  status = 0;
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  return status;
}

// A level's process ends by SIGKILL when its parent ends, however close the two come: also
// when the parent ended before the process could ask the kernel to be killed with it.
TEST(PlaytestBot, ALevelProcessIsKilledWithItsParentHoweverCloseTheyEnd) {
  for (bool parentFirst : {false, true}) {
    SCOPED_TRACE(parentFirst ? "the parent ended first" : "the parent ended after the request");
    const int status = EndingOfAChildWithParentGone(parentFirst);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << (WIFEXITED(status) ? "exited with code " + std::to_string(WEXITSTATUS(status))
                              : "killed by signal " + std::to_string(WTERMSIG(status)));
  }
}

// A run stopped from outside (a terminal closed, a CI time limit) leaves no level playing on:
// each level's process is killed with its parent. This process adopts them once their parent
// is gone (it is their "subreaper"), so it can see how they ended.
TEST(PlaytestBot, StoppingTheRunStopsEveryLevelProcess) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  testing_support::ChildProcess cli(
      {STACKRUNNER_CLI_PATH, "autoplay", "11", "12", "--jobs", "2", "--dt", "0.001"}, "/dev/null");
  const std::vector<pid_t> children = WaitForChildren(cli, 2);
  EXPECT_EQ(children.size(), 2u);
  EXPECT_EQ(::kill(cli.Pid(), SIGTERM), 0);
  cli.Wait();
  for (pid_t child : children) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "level process " << child << " played on after the run was stopped: it "
        << (WIFEXITED(status) ? "exited with code " + std::to_string(WEXITSTATUS(status))
                              : "was killed by signal " + std::to_string(WTERMSIG(status)));
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace content_test
