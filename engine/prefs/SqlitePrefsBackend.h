#pragma once
/// The desktop backend: one SQLite file, prefs.sqlite, in the user data folder.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Commits each save as one SQLite transaction (WAL, synchronous=FULL), so a crash or a kill
/// loses at most what was not saved and never leaves a torn store. An unreadable file is moved
/// aside (prefs.sqlite.corrupt-<UTC time>), logged, and replaced by a fresh store.
class SqlitePrefsBackend final : public PrefsBackend {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";
  /// Longest key accepted, in bytes.
  static constexpr std::size_t kMaxKeyBytes = 1024;
  /// Longest text value accepted, in bytes.
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

  /// Opens (or creates) `dataDir`/prefs.sqlite, creating `dataDir` when missing. Never throws:
  /// problems are logged and leave the backend empty (and, when not open, failing commits).
  explicit SqlitePrefsBackend(const std::filesystem::path& dataDir);
  ~SqlitePrefsBackend() override;
  SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
  SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

  std::map<std::string, PrefValue> Load() override;
  bool Commit(const std::map<std::string, PrefValue>& values) override;
  /// Refuses keys over kMaxKeyBytes and texts over kMaxTextBytes.
  bool Accepts(const std::map<std::string, PrefValue>& held, const std::string& key,
               const PrefValue& value, std::string& reason) const override;

  /// The store file.
  const std::filesystem::path& file() const { return file_; }
  /// False when the store could not be opened (folder not writable, locked, newer format...):
  /// Load is then empty, every Commit fails, and the file on disk is left untouched.
  bool IsOpen() const { return db_ != nullptr; }

 private:
  enum class OpenResult { Ok, Unreadable, Unavailable };

  OpenResult Open(std::string& what);
  OpenResult ReadRows(std::string& what);
  void Close();
  bool MoveAside(std::filesystem::path& movedTo, std::string& error) const;
  bool WriteDiff(const std::map<std::string, PrefValue>& values);
  void LogCommitFailure(const std::string& what);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::map<std::string, PrefValue> committed_;  ///< what the file holds now
  std::vector<std::string> unreadableKeys_;  ///< rows skipped by Open; the next commit drops them
  bool commitFailureLogged_ = false;
};

}  // namespace engine
