#pragma once
// ChildProcess: a program a test starts as a child process, with its standard output on a
// pipe the test reads line by line or whole. Killed with SIGKILL and reaped at scope end if it
// is still running, so a failed assertion leaves nothing behind.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;

  /// Starts `args[0]` with `args`. Its standard error goes into `errorFile` (created or
  /// emptied; "/dev/null" drops it) or, when that is empty, where this process's goes.
  /// A start that fails is a test failure; the object is then not Running().
  explicit ChildProcess(std::vector<std::string> args, const std::filesystem::path& errorFile = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// True from a good start until it is reaped by Stop() or Wait().
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  /// The next line it prints, without its newline; waits for one until `deadline` (now: takes
  /// only what is already there). Nothing when the deadline passed or its output ended first;
  /// a last line without a newline is not a line.
  std::optional<std::string> ReadLine(Clock::time_point deadline = Clock::time_point::max());

  /// True once its output has ended (it and every process sharing the pipe closed it).
  bool OutputEnded() const { return ended_; }
  /// The pipe's read end, to poll beside others'; read it only through this object.
  int OutputFd() const { return out_; }

  /// Everything it prints from here until its output ends, unread lines included.
  std::string ReadAll();

  /// Sends `signal`, then reaps it; its wait status.
  int Stop(int signal);

  /// Waits for it to end on its own; its wait status (-1 when it is not running).
  int Wait();

 private:
  /// Reads one chunk into pending_, waiting until `deadline`; false when nothing came.
  bool Fill(Clock::time_point deadline);

  pid_t pid_ = -1;
  int out_ = -1;
  bool ended_ = false;
  std::string pending_;
};

}  // namespace testing_support
