// Numbers on the command line that are not numbers, are out of range or are missing: both
// programs refuse them with the usage line and exit code 2, before doing anything (none of
// these may run for ever, play the wrong level or run zero frames and say all went well).

#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunCommand.h"

namespace reliability {
namespace {

using testing_support::CommandResult;

/// Runs `command` with nothing on its input; stdout and stderr together.
CommandResult RunWithErrors(const std::string& command) {
  return testing_support::RunCommand(command + " 2>&1 < /dev/null");
}

TEST(BadArguments, EveryBadNumberIsRefusedWithTheUsageLineAndExitCode2) {
  const std::string cli = STACKRUNNER_CLI_PATH;
  const std::string player =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + STACKRUNNER_PLAYER_PATH;
  const struct {
    std::string command;
    const char* says;  // besides the usage line
  } cases[] = {
      {cli + " --frames abc", "--frames needs a whole number in 0..5000000, got 'abc'"},
      {cli + " --frames 99999999999999999999", "--frames needs a whole number"},
      {cli + " --frames -1", "--frames needs a whole number"},
      {cli + " --frames 12x", "got '12x'"},
      {cli + " --frames", "--frames needs a whole number in 0..5000000, got nothing"},
      {cli + " --dt inf", "--dt needs a number in 1e-06..1, got 'inf'"},
      {cli + " --dt 1e300", "got '1e300'"},
      {cli + " --dt nan", "got 'nan'"},
      {cli + " --dt 0", "got '0'"},
      {cli + " --scene", "--scene needs a value"},
      {cli + " autoplay 99", "there is no map 99"},
      {cli + " autoplay 1-99999999999", "unknown argument"},
      {cli + " autoplay --jobs 0", "--jobs needs a whole number in 1..256"},
      {cli + " autoplay --dt abc", "--dt needs a number"},
      {cli + " autoplay --dt", "got nothing"},
      {cli + " screenshot --out x.png --frames 0", "--frames needs a whole number"},
      {cli + " screenshot --out x.png --quality 9", "--quality needs a whole number in 0..6"},
      {cli + " screenshot --out x.png --size 10x", "--size needs WxH"},
      {cli + " screenshot --out x.png --dt -1", "--dt needs a number"},
      {player + " --frames abc", "--frames needs a whole number"},
      {player + " --frames", "got nothing"},
      {player + " --quality 99", "--quality needs a whole number in 0..6"},
      {player + " --size 0x5", "--size needs WxH, each side 1..8192"},
      {player + " --size 99999999999x5", "--size needs WxH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const CommandResult r = RunWithErrors(c.command);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("usage:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

TEST(BadArguments, RunRefusesAScriptThatIsNotAFile) {
  const CommandResult r = RunWithErrors(std::string(STACKRUNNER_CLI_PATH) + " run /dev/zero");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("/dev/zero: not a script file"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace reliability
