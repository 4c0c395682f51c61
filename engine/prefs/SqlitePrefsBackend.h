#pragma once
/// The desktop backend: one SQLite file, prefs.sqlite, in the user data folder.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/FolderLock.h"
#include "engine/prefs/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Commits each save as one SQLite transaction (WAL, synchronous=FULL), so a crash or a kill
/// loses at most what was not saved and never leaves a torn store. An unreadable file is moved
/// aside (prefs.sqlite.corrupt-<UTC time>), logged, and replaced by a fresh store; a damaged
/// write-ahead log is copied aside and logged. The data folder is locked while the backend
/// lives: a second backend on a locked folder reads the store once and keeps its saves in
/// memory only (InMemoryOnly).
class SqlitePrefsBackend final : public PrefsBackend {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";
  /// Longest key accepted, in bytes.
  static constexpr std::size_t kMaxKeyBytes = 1024;
  /// Longest text value accepted, in bytes.
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
  /// The write-ahead log is merged back into the file once it holds this many pages...
  static constexpr int kCheckpointPages = 16;
  /// ...and then cut back to at most this many bytes, so it stays small on a nearly full disk.
  static constexpr long long kWalSizeLimitBytes = 64 * 1024;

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
  /// True when another instance holds the data folder: the saves of this one are kept in
  /// memory (Commit succeeds and changes nothing on disk) and are gone when it quits.
  bool InMemoryOnly() const { return memoryOnly_; }

 private:
  enum class OpenResult { Ok, Unreadable, Unavailable };

  OpenResult Open(std::string& what);
  OpenResult CreateFresh(std::string& what);
  OpenResult ReadRows(std::string& what);
  void Close();
  void ReadOnce();
  void CheckWal();
  std::filesystem::path AsideName() const;
  bool MoveAside(std::filesystem::path& movedTo, std::string& error) const;
  bool WriteDiff(const std::map<std::string, PrefValue>& values);
  void LogCommitFailure(const std::string& what);

  std::filesystem::path file_;
  std::unique_ptr<FolderLock> lock_;
  bool memoryOnly_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::map<std::string, PrefValue> committed_;  ///< what the file holds now
  std::vector<std::string> unreadableKeys_;  ///< rows skipped by Open; the next commit drops them
  bool commitFailureLogged_ = false;
};

}  // namespace engine
