/*
 * Starts a program with posix_spawn and reads its standard output from a pipe. ReadLine and
 * ReadAll both draw on Fill, which appends raw chunks to pending_, so bytes one call leaves there
 * are taken first by the next. Stop and Wait reap the child and reset pid_; a second call then
 * returns -1, while output still in the pipe stays readable.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

extern char** environ;

namespace testing_support {

ChildProcess::ChildProcess(std::vector<std::string> args, const std::filesystem::path& errorFile) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2 failed: " << std::strerror(errno);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 gives the child a copy without close-on-exec, so only its standard output survives the
  // exec and both original pipe ends close.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  const std::string error = errorFile.string();
  if (!error.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The pointers in argv refer to the strings in args, which live until the constructor returns.
  // The error comes back as the result, not in errno.
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end open, read would never report the end of the output.
  close(fds[1]);
  out_ = fds[0];
  if (rc != 0) {
    pid_ = -1;
    ended_ = true;
    ADD_FAILURE() << "could not start " << args[0] << ": " << std::strerror(rc);
  }
}

ChildProcess::~ChildProcess() {
  if (Running()) Stop(SIGKILL);
  if (out_ >= 0) close(out_);
}

std::optional<std::string> ChildProcess::ReadLine(Clock::time_point deadline) {
  for (;;) {
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    if (!Fill(deadline)) return std::nullopt;
  }
}

std::string ChildProcess::ReadAll() {
  while (Fill(Clock::time_point::max())) {
  }
  return std::exchange(pending_, {});
}

int ChildProcess::Stop(int signal) {
  if (!Running()) return -1;
  kill(pid_, signal);
  return Wait();
}

int ChildProcess::Wait() {
  if (!Running()) return -1;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return status;
}

bool ChildProcess::Fill(Clock::time_point deadline) {
  while (!ended_) {
    int timeoutMs = -1;
    if (deadline != Clock::time_point::max()) {
      // Rounded up, so 0.4 ms left waits 1 ms rather than spinning on a zero timeout. A deadline
      // already past becomes 0, which still polls once.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      timeoutMs = static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
    }
    pollfd p{out_, POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return false;
    char chunk[4096];
    const ssize_t n = ready < 0 ? -1 : read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    pending_.append(chunk, static_cast<size_t>(n));
    return true;
  }
  return false;
}

}  // namespace testing_support
