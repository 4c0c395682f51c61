// The playtest bot on the shipped levels: the steering bot wins every one of them, at the
// frame rates players have; the careless bot that only runs straight on loses some, so the
// walls and the lava on the road matter.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/content/ContentTools.h"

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
  const CliResult bad = RunCli("autoplay 3-1", true);
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
}

}  // namespace
}  // namespace content_test
