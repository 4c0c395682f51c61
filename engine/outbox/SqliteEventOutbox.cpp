/*
 * SqliteEventOutbox: the analytics outbox on disk (desktop).
 *
 * Requirements
 *  - An event that Append reported kept survives a crash, a kill or a power cut; a kill during
 *    Append loses that event only; no event is ever kept twice.
 *  - Sequence numbers never repeat and never go back: the next number is written in the same
 *    transaction as the event that used the one before.
 *  - The saves' own table and checks are not touched: only files already marked as the game's
 *    store (application_id) are opened, and only the two analytics tables are written.
 *
 * Assumptions
 *  - The saves' backend has opened (or made) the file before; both use it from the main thread.
 *  - An outbox holds at most some thousands of small rows.
 *
 * Algorithm
 *  - Each change is one IMMEDIATE transaction with synchronous=FULL (the file is in WAL mode,
 *    so a commit is one fsynced append), rolled back on any error.
 *  - A batch is named by writing its first event's sequence number into the `batch` column of
 *    its rows, in one UPDATE; NextBatch returns the oldest named batch before naming a new one.
 */
#include "engine/outbox/SqliteEventOutbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// The saves' store marks its file with this application_id ("SRun").
constexpr int64_t kStoreApplicationId = 0x5352756E;
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS analytics_meta (key TEXT PRIMARY KEY NOT NULL, value) "
    "WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS analytics_outbox (seq INTEGER PRIMARY KEY NOT NULL, "
    "time_ms INTEGER NOT NULL, batch INTEGER, event TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS analytics_outbox_batch ON analytics_outbox (batch);";

/// A prepared statement, finalized at scope end.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK; }
  Statement& Bind(int index, int64_t value) {
    if (ok()) rc_ = sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, const std::string& text) {
    if (ok())
      rc_ = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
    return *this;
  }
  /// True while there is a row; false at the end or on an error (then ok() is false).
  bool Step() {
    if (!ok()) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) rc_ = rc;
    return false;
  }
  /// Runs to the end; true when no error.
  bool Run() {
    while (Step()) {
    }
    return ok();
  }
  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string Text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return std::string(bytes ? bytes : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

/// The first column of the first row as an integer, or `fallback` when there is none or NULL.
int64_t QueryInt(sqlite3* db, const char* sql, int64_t fallback, bool& ok) {
  Statement s(db, sql);
  int64_t value = fallback;
  if (s.Step() && !s.IsNull(0)) value = s.Int(0);
  ok = s.Run() && ok;
  return value;
}

}  // namespace

SqliteEventOutbox::SqliteEventOutbox(const std::filesystem::path& dataDir)
    : file_(dataDir / "prefs.sqlite") {
  std::string what;
  if (!Open(what)) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    Log::Error("analytics: [" + file_.string() + "] cannot open the outbox (" + what +
               "); events of this launch are not kept");
  }
}

SqliteEventOutbox::~SqliteEventOutbox() {
  if (db_) sqlite3_close(db_);
}

bool SqliteEventOutbox::Open(std::string& what) {
  // No SQLITE_OPEN_CREATE: the file is the saves' store, which its own backend makes.
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    what = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  bool ok = true;
  const int64_t appId = QueryInt(db_, "PRAGMA application_id", 0, ok);
  if (!ok) {
    what = sqlite3_errmsg(db_);
    return false;
  }
  if (appId != kStoreApplicationId) {
    what = "not the game's store (application_id " + std::to_string(appId) + ")";
    return false;
  }
  if (sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      !Transaction("creating the outbox tables", [&] {
        return sqlite3_exec(db_, kCreateTables, nullptr, nullptr, nullptr) == SQLITE_OK;
      })) {
    what = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

template <class Body>
bool SqliteEventOutbox::Transaction(const char* doing, Body&& body) {
  if (!db_) return false;
  const bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                  body() && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    const std::string what = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Failed(std::string(doing) + ": " + what);
    return false;
  }
  failureLogged_ = false;
  return true;
}

void SqliteEventOutbox::Failed(const std::string& doing) {
  // One line per failing streak: a full disk would otherwise log on every event.
  if (failureLogged_) return;
  failureLogged_ = true;
  Log::Error("analytics: [" + file_.string() + "] outbox failed (" + doing +
             "); further failures are not logged until a change succeeds");
}

std::string SqliteEventOutbox::InstallId() {
  if (!installId_.empty() || !db_) return installId_;
  std::string id;
  Transaction("keeping the install id", [&] {
    if (!Statement(db_,
                   "INSERT OR IGNORE INTO analytics_meta (key, value) VALUES "
                   "('install_id', ?1)")
             .Bind(1, RandomHexId())
             .Run())
      return false;
    Statement read(db_, "SELECT value FROM analytics_meta WHERE key = 'install_id'");
    if (read.Step()) id = read.Text(0);
    return read.Run() && !id.empty();
  });
  installId_ = id;
  return installId_;
}

std::optional<int64_t> SqliteEventOutbox::Append(int64_t timeMs, const EventText& text) {
  int64_t seq = 0;
  const bool kept = Transaction("keeping an event", [&] {
    bool ok = true;
    const int64_t next =
        QueryInt(db_, "SELECT value FROM analytics_meta WHERE key = 'next_seq'", 1, ok);
    const int64_t afterLast = QueryInt(db_, "SELECT max(seq) + 1 FROM analytics_outbox", 1, ok);
    if (!ok) return false;
    seq = std::max(next, afterLast);
    return Statement(db_, "INSERT INTO analytics_outbox (seq, time_ms, event) VALUES (?1, ?2, ?3)")
               .Bind(1, seq)
               .Bind(2, timeMs)
               .Bind(3, text(seq))
               .Run() &&
           Statement(db_,
                     "INSERT OR REPLACE INTO analytics_meta (key, value) VALUES "
                     "('next_seq', ?1)")
               .Bind(1, seq + 1)
               .Run();
  });
  if (!kept) return std::nullopt;
  return seq;
}

std::vector<OutboxEvent> SqliteEventOutbox::SelectEvents(const char* sql, int64_t parameter) {
  std::vector<OutboxEvent> events;
  if (!db_) return events;
  Statement s(db_, sql);
  s.Bind(1, parameter);
  while (s.Step()) events.push_back({s.Int(0), s.Int(1), s.Text(2)});
  if (!s.ok()) Failed(std::string("reading events: ") + sqlite3_errmsg(db_));
  return events;
}

std::optional<OutboxBatch> SqliteEventOutbox::NextBatch(std::size_t maxEvents) {
  if (!db_ || maxEvents == 0) return std::nullopt;
  bool ok = true;
  int64_t batch = QueryInt(db_, "SELECT min(batch) FROM analytics_outbox", 0, ok);
  if (ok && batch == 0) {
    batch = QueryInt(db_, "SELECT min(seq) FROM analytics_outbox WHERE batch IS NULL", 0, ok);
    if (!ok || batch == 0) return std::nullopt;
    const bool named = Transaction("naming a batch", [&] {
      return Statement(db_,
                       "UPDATE analytics_outbox SET batch = ?1 WHERE seq IN (SELECT seq FROM "
                       "analytics_outbox WHERE batch IS NULL ORDER BY seq LIMIT ?2)")
          .Bind(1, batch)
          .Bind(2, static_cast<int64_t>(maxEvents))
          .Run();
    });
    if (!named) return std::nullopt;
  }
  if (!ok || batch == 0) return std::nullopt;
  const std::string install = InstallId();
  if (install.empty()) return std::nullopt;
  OutboxBatch out{OutboxBatchId(install, batch),
                  SelectEvents("SELECT seq, time_ms, event FROM analytics_outbox WHERE batch = ?1 "
                               "ORDER BY seq",
                               batch)};
  if (out.events.empty()) return std::nullopt;
  return out;
}

bool SqliteEventOutbox::Acknowledge(const std::string& id) {
  const std::string install = InstallId();
  const std::string prefix = install + "-";
  if (install.empty() || id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0)
    return true;  // not one of ours: nothing of it is kept here
  const int64_t batch = std::strtoll(id.c_str() + prefix.size(), nullptr, 10);
  return Transaction("removing an acknowledged batch", [&] {
    return Statement(db_, "DELETE FROM analytics_outbox WHERE batch = ?1").Bind(1, batch).Run();
  });
}

std::size_t SqliteEventOutbox::Trim(const OutboxLimits& limits, int64_t nowMs) {
  std::size_t dropped = 0;
  const bool ok = Transaction("trimming", [&] {
    Statement old(db_, "DELETE FROM analytics_outbox WHERE time_ms < ?1");
    if (!old.Bind(1, nowMs - limits.maxAgeMs).Run()) return false;
    dropped = static_cast<std::size_t>(sqlite3_changes(db_));
    Statement over(db_,
                   "DELETE FROM analytics_outbox WHERE seq IN (SELECT seq FROM analytics_outbox "
                   "ORDER BY seq DESC LIMIT -1 OFFSET ?1)");
    if (!over.Bind(1, static_cast<int64_t>(limits.maxEvents)).Run()) return false;
    dropped += static_cast<std::size_t>(sqlite3_changes(db_));
    return true;
  });
  return ok ? dropped : 0;
}

bool SqliteEventOutbox::Clear() {
  return Transaction("clearing", [&] {
    return sqlite3_exec(db_, "DELETE FROM analytics_outbox", nullptr, nullptr, nullptr) ==
           SQLITE_OK;
  });
}

std::size_t SqliteEventOutbox::Count() {
  if (!db_) return 0;
  bool ok = true;
  return static_cast<std::size_t>(QueryInt(db_, "SELECT count(*) FROM analytics_outbox", 0, ok));
}

std::vector<OutboxEvent> SqliteEventOutbox::Events() {
  return SelectEvents("SELECT seq, time_ms, event FROM analytics_outbox WHERE ?1 ORDER BY seq", 1);
}

}  // namespace engine
