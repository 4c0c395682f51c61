/*
 * Turns one non-blocking flock attempt, made in the constructor, into one of three outcomes: held,
 * held elsewhere, or an error text.
 */
#include "engine/prefs/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFileName;
  // O_CLOEXEC keeps a program started with exec from inheriting the descriptor, which would hold
  // the lock after close.
  fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error_ = "opening " + file.string() + ": " + std::strerror(errno);
    return;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    held_ = true;
  } else if (errno == EWOULDBLOCK) {
    elsewhere_ = true;
  } else {
    error_ = "locking " + file.string() + ": " + std::strerror(errno);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

}  // namespace engine
