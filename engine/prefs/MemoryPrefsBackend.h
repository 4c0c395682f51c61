#pragma once
/// A backend that keeps committed values in memory, for tests and throwaway stores.

#include <map>
#include <memory>
#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

/// Commits into a map that several backends may share, so a second store over the same
/// `Disk` sees what the first one saved, as after reopening a file. It can be told to fail
/// commits and to refuse sets, to test how the store and its callers handle that.
class MemoryPrefsBackend final : public PrefsBackend {
 public:
  /// The committed values; they outlive any one backend.
  using Disk = std::map<std::string, PrefValue>;

  /// Over a disk of its own.
  MemoryPrefsBackend();
  /// Over `disk`, shared with other backends.
  explicit MemoryPrefsBackend(std::shared_ptr<Disk> disk);

  std::map<std::string, PrefValue> Load() override;
  bool Commit(const std::map<std::string, PrefValue>& values) override;
  bool Accepts(const std::map<std::string, PrefValue>& held, const std::string& key,
               const PrefValue& value, std::string& reason) const override;

  /// While true, Commit logs an error and returns false, leaving the disk as it was.
  void SetFailCommits(bool fail) { failCommits_ = fail; }
  /// While true, every set is refused.
  void SetRefuseSets(bool refuse) { refuseSets_ = refuse; }

  const std::shared_ptr<Disk>& disk() const { return disk_; }

 private:
  std::shared_ptr<Disk> disk_;
  bool failCommits_ = false;
  bool refuseSets_ = false;
};

}  // namespace engine
