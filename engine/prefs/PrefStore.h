#pragma once
/// The preference store: typed values under text keys, seen at once by every reader, written to
/// the device only by Save, which commits all of them atomically.

#include <map>
#include <memory>
#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

/// An in-memory view over a backend. Set/Delete change the view at once; Save commits the whole
/// view, so after a crash the backend holds exactly what the last successful Save committed.
/// Used from the main thread only.
class PrefStore {
 public:
  /// Loads what `backend` last committed.
  explicit PrefStore(std::unique_ptr<PrefsBackend> backend);
  /// Does not save. Clears Current() when it is this store.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// The value under `key`, or `def` when the key is absent or holds another type.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;

  /// Stores `value` under `key`, replacing a value of any type. False (logged, nothing changed)
  /// when the backend refuses it, e.g. over a size limit.
  bool SetInt(const std::string& key, int value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, std::string value);

  /// Every value held now (set or loaded), by key.
  const std::map<std::string, PrefValue>& Values() const { return values_; }
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  /// Commits every value to the backend at once. True when committed (or nothing changed since
  /// the last commit); false when the backend failed, in which case the values stay in memory
  /// and the next Save tries again.
  bool Save();

  /// The store the game uses (through Prefs); null when none is set.
  static PrefStore* Current();
  static void SetCurrent(PrefStore* store);

 private:
  bool Set(const std::string& key, PrefValue value);

  std::unique_ptr<PrefsBackend> backend_;
  std::map<std::string, PrefValue> values_;
  bool dirty_ = false;  ///< values_ differ from what was last committed
};

}  // namespace engine
