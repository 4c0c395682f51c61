/*
 * Loads copy the shared map out and commits overwrite it whole, while two flags make commits fail
 * or sets be refused on demand.
 */
#include "engine/prefs/MemoryPrefsBackend.h"

#include <cassert>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {

MemoryPrefsBackend::MemoryPrefsBackend() : disk_(std::make_shared<Disk>()) {}

MemoryPrefsBackend::MemoryPrefsBackend(std::shared_ptr<Disk> disk) : disk_(std::move(disk)) {
  // Load and Commit dereference the pointer without a test, so null is a caller error, caught only
  // in builds with assertions on.
  assert(disk_ && "MemoryPrefsBackend needs a disk; use the default constructor for a new one");
}

std::map<std::string, PrefValue> MemoryPrefsBackend::Load() {
  return *disk_;
}

bool MemoryPrefsBackend::Commit(const std::map<std::string, PrefValue>& values) {
  // Must come before the assignment, which would overwrite the saved values.
  if (failCommits_) {
    Log::Error("prefs: [memory] commit failed (told to fail), the previous values stay saved");
    return false;
  }
  *disk_ = values;
  return true;
}

bool MemoryPrefsBackend::Accepts(const std::map<std::string, PrefValue>& /*held*/,
                                 const std::string& /*key*/, const PrefValue& /*value*/,
                                 std::string& reason) const {
  if (!refuseSets_) return true;
  reason = "the memory backend was told to refuse sets";
  return false;
}

}  // namespace engine
