#pragma once
/// An exclusive lock on a data folder, held while the object lives, so two instances of the
/// game never write one store.

#include <filesystem>
#include <string>

namespace engine {

/// Takes an advisory lock (flock) on `folder`/kFileName, created when missing. The lock goes
/// with the process, so one killed never leaves the folder locked.
class FolderLock {
 public:
  static constexpr const char* kFileName = "prefs.lock";

  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// True when this object holds the lock.
  bool Held() const { return held_; }
  /// True when another holder (another instance of the game) has it.
  bool HeldElsewhere() const { return elsewhere_; }
  /// Why the lock could not be taken, when it is neither held here nor elsewhere.
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool elsewhere_ = false;
  std::string error_;
};

}  // namespace engine
