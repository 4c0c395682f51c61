#pragma once
// A throwaway preference store for game tests: current while it lives, over a memory "disk"
// that outlives reopening, as the next launch would see it.

#include <memory>
#include <string>

#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefStore.h"

namespace game_test {

class TestSaves {
 public:
  TestSaves() { Reopen(); }
  ~TestSaves() {
    if (engine::PrefStore::Current() == store_.get()) engine::PrefStore::SetCurrent(nullptr);
  }
  TestSaves(const TestSaves&) = delete;
  TestSaves& operator=(const TestSaves&) = delete;

  /// A new store over what was last saved (the next launch).
  void Reopen() {
    store_.reset();
    auto backend = std::make_unique<engine::MemoryPrefsBackend>(disk_);
    backend_ = backend.get();
    store_ = std::make_unique<engine::PrefStore>(std::move(backend));
    engine::PrefStore::SetCurrent(store_.get());
  }

  engine::PrefStore& Store() { return *store_; }
  engine::MemoryPrefsBackend& Backend() { return *backend_; }
  /// What the last successful save committed.
  const engine::MemoryPrefsBackend::Disk& Disk() const { return *disk_; }

 private:
  std::shared_ptr<engine::MemoryPrefsBackend::Disk> disk_ =
      std::make_shared<engine::MemoryPrefsBackend::Disk>();
  engine::MemoryPrefsBackend* backend_ = nullptr;
  std::unique_ptr<engine::PrefStore> store_;
};

}  // namespace game_test
