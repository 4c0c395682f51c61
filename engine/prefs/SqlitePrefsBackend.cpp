/*
 * SqlitePrefsBackend: the preference store on disk (desktop).
 *
 * Requirements
 *  - A Save that returned true survives a crash, a kill or a power cut; a crash before or
 *    during a Save loses that Save only. The file is never left torn: a reader sees either the
 *    values of one Save or of the one before, never a mix of two.
 *  - Keys and values are any bytes: they reach SQLite only as bound parameters of prepared
 *    statements, never as SQL text.
 *  - A file that cannot be read as our store (not a database, truncated, garbage, another
 *    schema) never crashes the game and never blocks it: it is moved aside under a name that
 *    says so, an error names the file, what was wrong and that defaults are used, and a fresh
 *    store takes its place. No saved data is ever deleted.
 *  - A store that is fine but cannot be opened now (locked, no permission, disk error, written
 *    by a newer version) is left untouched: defaults are used and saves fail, logged.
 *  - A write-ahead log that SQLite would replay only in part, dropping commits that had
 *    completed (a byte changed in it), is copied aside and logged; the game goes on from the
 *    last save before the damage, which is what SQLite recovers.
 *  - Two instances of the game on one data folder never overwrite each other's saves.
 *  - The -wal file stays small (a few tens of kB), so a nearly full disk keeps saving.
 *
 * Assumptions
 *  - One backend writes the store at a time (the folder lock), from the main thread.
 *  - The store is small (tens of keys), so reading it whole at start and a quick_check of the
 *    whole file on open cost little.
 *  - The file system honours fsync and POSIX locks (a local disk, not a network share).
 *
 * Algorithm
 *  - Lock: flock on prefs.lock in the folder. When another process holds it, read the rows once
 *    through a read-only connection, warn, and from then on commit into memory only.
 *  - Before SQLite sees a -wal file, CheckWal (WalCheck.h) looks for whole frames after a broken
 *    one; when it finds them, the file and its -wal are copied to prefs.sqlite.corrupt-<UTC
 *    time>[-n][-wal] and an error is logged. Then the store opens as usual.
 *  - A missing file is created whole: schema and marks written to prefs.sqlite.new, which is
 *    then renamed into place, so a kill at the first launch never leaves an empty prefs.sqlite.
 *    An empty file is therefore damage (a file system that lost its contents) and is handled
 *    as unreadable.
 *  - Open: create the folder and open prefs.sqlite. Check, in order, that the file is a
 *    database, that PRAGMA quick_check says "ok", and that it is empty or ours (application_id,
 *    user_version), then read all rows (the SELECT also proves table and columns); a row whose
 *    value does not match its type is skipped with an error and removed by the next commit.
 *    Only then write to the file: switch to WAL with synchronous=FULL (each commit is one
 *    fsynced append to the -wal file) and give an empty database the schema in one transaction.
 *    The log is merged back after kCheckpointPages pages (SQLite's automatic checkpoint, at the
 *    end of a commit) and cut to kWalSizeLimitBytes when it starts over (journal_size_limit).
 *  - Unreadable (SQLITE_CORRUPT, SQLITE_NOTADB, a failed check, another schema): the file, its
 *    -wal and its -journal are renamed to prefs.sqlite.corrupt-<UTC time>[-n][-wal|-journal],
 *    the -shm index is removed, and Open runs once more, creating a fresh store. Any other
 *    error leaves the backend closed and the file as it is.
 *  - Commit: the backend remembers what the file holds (committed_). One IMMEDIATE transaction
 *    deletes the keys that are gone and upserts the values that changed (compared bit for bit),
 *    then COMMIT; on any error it rolls back and committed_ stays as it was.
 *  - Rows: key TEXT primary key; type "int", "float" or "text"; value INTEGER, REAL or TEXT. A
 *    NaN float is stored as NULL (SQLite turns NaN into NULL) and read back as NaN.
 */
#include "engine/prefs/SqlitePrefsBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/prefs/WalCheck.h"

namespace engine {
namespace {

// "SRun": marks the file as this game's store for anyone who opens it.
constexpr int kApplicationId = 0x5352756E;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA application_id = 1397912942;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1397912942 && kSchemaVersion == 1,
              "keep kCreateSchema in step with the constants");

bool IsUnreadableCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Quoted(const std::string& key) {
  return "\"" + key + "\"";
}

/// Runs a statement without parameters to its end; `first` gets the first row's first column.
int RunStatement(sqlite3* db, const char* sql, std::string* first = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool gotFirst = false;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && !gotFirst) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *first = text ? reinterpret_cast<const char*>(text) : "";
      gotFirst = true;
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int64_t RunInt(sqlite3* db, const char* sql, int& rc) {
  std::string text;
  rc = RunStatement(db, sql, &text);
  return rc == SQLITE_OK ? std::strtoll(text.c_str(), nullptr, 10) : 0;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%SZ", &tm);
  return buf;
}

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Makes a rename in `folder` survive a power cut.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
  return std::filesystem::path(p.native() + suffix);
}

/// Reads a row's value as the type it says it holds; false when it does not.
bool ReadValue(sqlite3_stmt* stmt, const std::string& type, PrefValue& out) {
  int stored = sqlite3_column_type(stmt, 2);
  if (type == "int" && stored == SQLITE_INTEGER) {
    int64_t v = sqlite3_column_int64(stmt, 2);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  if (type == "float" && (stored == SQLITE_FLOAT || stored == SQLITE_NULL)) {
    out = stored == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                : static_cast<float>(sqlite3_column_double(stmt, 2));
    return true;
  }
  if (type == "text" && stored == SQLITE_TEXT) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
    out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
    return true;
  }
  return false;
}

int BindValue(sqlite3_stmt* stmt, const PrefValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return sqlite3_bind_int64(stmt, 3, *i);
  if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_double(stmt, 3, *f);
  const std::string& s = std::get<std::string>(value);
  return sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

}  // namespace

SqlitePrefsBackend::SqlitePrefsBackend(const std::filesystem::path& dataDir)
    : file_(dataDir / kFileName) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("prefs: [" + dataDir.string() + "] cannot create the data folder (" + ec.message() +
               "), using defaults; saves will fail");
    return;
  }
  lock_ = std::make_unique<FolderLock>(dataDir);
  if (lock_->HeldElsewhere()) {
    ReadOnce();
    return;
  }
  if (!lock_->Held())
    Log::Warning("prefs: [" + dataDir.string() + "] cannot lock the data folder (" +
                 lock_->Error() + "); another instance of the game could save over this one");
  CheckWal();
  std::string what;
  OpenResult result = Open(what);
  if (result == OpenResult::Unreadable) {
    Close();
    std::filesystem::path movedTo;
    std::string moveError;
    if (!MoveAside(movedTo, moveError)) {
      Log::Error("prefs: [" + file_.string() + "] unreadable store (" + what +
                 ") that could not be moved aside (" + moveError +
                 "), using defaults; saves will fail until the file is removed");
      return;
    }
    Log::Error("prefs: [" + file_.string() + "] unreadable store (" + what + "), moved to " +
               movedTo.string() + ", using defaults in a fresh store");
    result = Open(what);
  }
  if (result != OpenResult::Ok) {
    Close();
    Log::Error("prefs: [" + file_.string() + "] cannot open the store (" + what +
               "), using defaults; the file is left as it is and saves will fail");
  }
}

void SqlitePrefsBackend::ReadOnce() {
  memoryOnly_ = true;
  std::string what = "no store yet";
  std::error_code ec;
  if (std::filesystem::exists(file_, ec)) {
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
      what = ReadRows(what) == OpenResult::Ok ? "" : what;
    } else {
      what = sqlite3_errstr(rc);
    }
    Close();
  }
  Log::Warning(
      "prefs: [" + file_.string() +
      "] another instance of the game is using this data folder; this one " +
      (what.empty() ? "read the saves as they are" : "could not read the saves (" + what + ")") +
      " and keeps its own in memory only, gone when it quits");
}

void SqlitePrefsBackend::CheckWal() {
  const std::filesystem::path wal = WithSuffix(file_, "-wal");
  std::error_code ec;
  if (!std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0) return;
  const WalCheckResult check = engine::CheckWal(ReadFileBytes(wal));
  if (!check.damaged) return;
  const std::filesystem::path aside = AsideName();
  std::filesystem::copy_file(file_, aside, ec);
  if (!ec) std::filesystem::copy_file(wal, WithSuffix(aside, "-wal"), ec);
  const std::string kept = ec ? "could not be copied aside (" + ec.message() + ")"
                              : "kept as " + aside.string() + " and its -wal";
  Log::Error("prefs: [" + wal.string() + "] damaged write-ahead log (" + check.what +
             "): the saves after frame " + std::to_string(check.frames) +
             " are lost; the files are " + kept +
             "; going on from the last save before the damage");
}

SqlitePrefsBackend::~SqlitePrefsBackend() {
  Close();
}

SqlitePrefsBackend::OpenResult SqlitePrefsBackend::Open(std::string& what) {
  committed_.clear();
  unreadableKeys_.clear();
  auto fail = [&](int rc) {
    what = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return IsUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::Unavailable;
  };

  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) {
    OpenResult created = CreateFresh(what);
    if (created != OpenResult::Ok) return created;
  } else if (std::filesystem::file_size(file_, ec) == 0 && !ec) {
    what = "the file is empty (0 bytes)";
    return OpenResult::Unreadable;
  }

  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  std::string check;
  if ((rc = RunStatement(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    // SQLite's report may span lines; the log wants one line per problem.
    for (size_t at; (at = check.find('\n')) != std::string::npos;) check.replace(at, 1, "; ");
    what = "integrity check failed: " + check;
    return OpenResult::Unreadable;
  }

  int64_t tables = RunInt(db_, "SELECT count(*) FROM sqlite_master", rc);
  if (rc != SQLITE_OK) return fail(rc);
  int64_t appId = RunInt(db_, "PRAGMA application_id", rc);
  if (rc != SQLITE_OK) return fail(rc);
  int64_t version = RunInt(db_, "PRAGMA user_version", rc);
  if (rc != SQLITE_OK) return fail(rc);

  const bool fresh = tables == 0 && appId == 0 && version == 0;
  if (!fresh && appId != kApplicationId) {
    what = "not a Stack Runner store (application_id " + std::to_string(appId) + ")";
    return OpenResult::Unreadable;
  }
  if (!fresh && version > kSchemaVersion) {
    what = "written by a newer version of the game (schema " + std::to_string(version) + ")";
    return OpenResult::Unavailable;
  }
  if (!fresh && version != kSchemaVersion) {
    what = "unknown schema version " + std::to_string(version);
    return OpenResult::Unreadable;
  }

  if (!fresh) {
    OpenResult rows = ReadRows(what);
    if (rows != OpenResult::Ok) return rows;
  }

  // Only now, with the file known to be ours or empty, is anything written to it.
  std::string mode;
  if ((rc = RunStatement(db_, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) return fail(rc);
  if (mode != "wal")
    Log::Warning("prefs: [" + file_.string() + "] WAL not available (journal mode " + mode +
                 "), using a rollback journal");
  if ((rc = RunStatement(db_, "PRAGMA synchronous = FULL")) != SQLITE_OK) return fail(rc);
  const std::string limits = "PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointPages) +
                             "; PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimitBytes);
  if ((rc = sqlite3_exec(db_, limits.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc);
  if (fresh && (rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    OpenResult r = fail(rc);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return r;
  }

  rc =
      sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                         -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                          &erase_, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  return OpenResult::Ok;
}

SqlitePrefsBackend::OpenResult SqlitePrefsBackend::CreateFresh(std::string& what) {
  namespace fs = std::filesystem;
  const fs::path temp = WithSuffix(file_, ".new");
  std::error_code ec;
  fs::remove(temp, ec);  // left by a first launch killed while creating it
  fs::remove(WithSuffix(temp, "-journal"), ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
  what = rc == SQLITE_OK ? "" : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
  if (rc != SQLITE_OK) return OpenResult::Unavailable;
  fs::rename(temp, file_, ec);
  if (ec) {
    what = "creating the store: " + ec.message();
    return OpenResult::Unavailable;
  }
  SyncFolder(file_.parent_path());
  return OpenResult::Ok;
}

SqlitePrefsBackend::OpenResult SqlitePrefsBackend::ReadRows(std::string& what) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    what = std::string("wrong schema: ") + sqlite3_errmsg(db_);
    return IsUnreadableCode(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::Unreadable
                                                               : OpenResult::Unavailable;
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* keyBytes = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    std::string key(keyBytes ? keyBytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    const unsigned char* typeText = sqlite3_column_text(stmt, 1);
    std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    PrefValue value;
    if (ReadValue(stmt, type, value)) {
      committed_.insert_or_assign(std::move(key), std::move(value));
    } else {
      Log::Error("prefs: [" + file_.string() + "] key " + Quoted(key) + " holds no readable " +
                 (type.empty() ? std::string("value") : type + " value") +
                 ", using the default; the next save removes it");
      unreadableKeys_.push_back(std::move(key));
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    what = sqlite3_errmsg(db_);
    return IsUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::Unavailable;
  }
  return OpenResult::Ok;
}

void SqlitePrefsBackend::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

std::filesystem::path SqlitePrefsBackend::AsideName() const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string stamp = UtcStamp();
  fs::path target = WithSuffix(file_, ".corrupt-" + stamp);
  for (int n = 1; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n)
    target = WithSuffix(file_, ".corrupt-" + stamp + "-" + std::to_string(n));
  return target;
}

bool SqlitePrefsBackend::MoveAside(std::filesystem::path& movedTo, std::string& error) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = AsideName();

  // The main file first: once it is gone the rest are leftovers the fresh store must not use.
  for (const char* suffix : {"", "-wal", "-journal"}) {
    fs::path from = WithSuffix(file_, suffix);
    if (*suffix && !fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(target, suffix), ec);
    if (ec) {
      error = "renaming " + from.string() + ": " + ec.message();
      return false;
    }
  }
  // The -shm file is only an index of the -wal file; SQLite rebuilds it.
  fs::remove(WithSuffix(file_, "-shm"), ec);
  movedTo = target;
  return true;
}

std::map<std::string, PrefValue> SqlitePrefsBackend::Load() {
  return committed_;
}

bool SqlitePrefsBackend::Accepts(const std::map<std::string, PrefValue>& /*held*/,
                                 const std::string& key, const PrefValue& value,
                                 std::string& reason) const {
  if (key.size() > kMaxKeyBytes) {
    reason = "key is " + std::to_string(key.size()) + " bytes, at most " +
             std::to_string(kMaxKeyBytes) + " fit";
    return false;
  }
  const std::string* text = std::get_if<std::string>(&value);
  if (text && text->size() > kMaxTextBytes) {
    reason = "text is " + std::to_string(text->size()) + " bytes, at most " +
             std::to_string(kMaxTextBytes) + " fit";
    return false;
  }
  return true;
}

bool SqlitePrefsBackend::WriteDiff(const std::map<std::string, PrefValue>& values) {
  auto erase = [&](const std::string& key) {
    sqlite3_reset(erase_);
    sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return sqlite3_step(erase_) == SQLITE_DONE;
  };
  for (const std::string& key : unreadableKeys_)
    if (!values.contains(key) && !erase(key)) return false;
  for (const auto& [key, value] : committed_)
    if (!values.contains(key) && !erase(key)) return false;
  for (const auto& [key, value] : values) {
    auto it = committed_.find(key);
    if (it != committed_.end() && SamePrefValue(it->second, value)) continue;
    sqlite3_reset(upsert_);
    const char* type = PrefTypeName(value);
    if (sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) ||
        sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC) || BindValue(upsert_, value) ||
        sqlite3_step(upsert_) != SQLITE_DONE)
      return false;
  }
  return true;
}

bool SqlitePrefsBackend::Commit(const std::map<std::string, PrefValue>& values) {
  if (memoryOnly_) {
    committed_ = values;
    return true;
  }
  if (!db_) {
    LogCommitFailure("the store is not open");
    return false;
  }
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            WriteDiff(values) &&
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  std::string what = ok ? "" : sqlite3_errmsg(db_);
  // The statements hold pointers into `values`; drop them before the caller frees it.
  sqlite3_reset(upsert_);
  sqlite3_reset(erase_);
  sqlite3_clear_bindings(upsert_);
  sqlite3_clear_bindings(erase_);
  if (!ok) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    LogCommitFailure(what);
    return false;
  }
  committed_ = values;
  unreadableKeys_.clear();
  commitFailureLogged_ = false;
  return true;
}

void SqlitePrefsBackend::LogCommitFailure(const std::string& what) {
  // The game saves after most changes; one line per failing streak keeps the log readable.
  if (commitFailureLogged_) return;
  commitFailureLogged_ = true;
  Log::Error("prefs: [" + file_.string() + "] save failed (" + what +
             "), the previous save stays on disk; further failures are not logged until a "
             "save succeeds");
}

}  // namespace engine
