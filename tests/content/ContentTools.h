#pragma once
// Helpers for the tests of the content tools, which run stackrunner-cli as a child process
// (the tools are its subcommands): a scratch folder that removes itself, a copy of the
// shipped content to change, and running the command line with its output and exit code.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/RunCommand.h"

namespace content_test {

namespace fs = std::filesystem;

/// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& what) {
    static int counter = 0;
    path_ = fs::temp_directory_path() / ("stackrunner-" + what + "-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(++counter));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

/// A copy of the shipped content folder in `dir`/content; returns its path.
inline std::string CopyShippedContent(const ScratchDir& dir) {
  const fs::path to = dir.Path() / "content";
  fs::copy(STACKRUNNER_CONTENT_DIR, to, fs::copy_options::recursive);
  return to.string();
}

inline void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Replaces the first `from` in the file with `to`; fails the test when it is not there.
inline void EditText(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = ReadText(path);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << "\"" << from << "\" in " << path;
  text.replace(at, from.size(), to);
  WriteText(path, text);
}

using CliResult = testing_support::CommandResult;

/// Runs `stackrunner-cli ARGS`; standard error is kept with the output when `withErrors`,
/// else dropped (the game's log goes there).
inline CliResult RunCli(const std::string& args, bool withErrors = false) {
  const std::string command =
      std::string(STACKRUNNER_CLI_PATH) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
  return testing_support::RunCommand(command);
}

/// Number of lines of `text` that contain `fragment`.
inline int LinesWith(const std::string& text, const std::string& fragment) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace content_test
