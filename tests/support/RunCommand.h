#pragma once
// RunCommand: runs a shell command line and keeps what it printed and how it ended. Only the
// tests' own fixed strings and temp paths go into the command line.

#include <string>

namespace testing_support {

struct CommandResult {
  int exitCode = -1;   ///< -1 when it did not exit normally or could not be started
  std::string output;  ///< its standard output (and whatever the command line sends there)
};

/// Runs `commandLine` through the shell; its redirections are the caller's ("2>&1" keeps the
/// standard error with the output).
CommandResult RunCommand(const std::string& commandLine);

}  // namespace testing_support
