#pragma once
/// SqliteEventOutbox: the desktop outbox, in two tables of its own inside the saves' SQLite
/// file (prefs.sqlite): analytics_outbox (one row per event) and analytics_meta (the install
/// id and the next sequence number). It has its own connection to the file and leaves the
/// saves' table alone.

#include <filesystem>
#include <string>

#include "engine/outbox/EventOutbox.h"

struct sqlite3;

namespace engine {

class SqliteEventOutbox final : public EventOutbox {
 public:
  /// Opens the saves' store `dataDir`/prefs.sqlite, which the saves' backend made: a missing
  /// file or one that is not the game's store is left alone (logged, IsOpen false).
  explicit SqliteEventOutbox(const std::filesystem::path& dataDir);
  ~SqliteEventOutbox() override;
  SqliteEventOutbox(const SqliteEventOutbox&) = delete;
  SqliteEventOutbox& operator=(const SqliteEventOutbox&) = delete;

  /// False when the store could not be opened: then nothing is kept.
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

  std::string InstallId() override;
  std::optional<int64_t> Append(int64_t timeMs, const EventText& text) override;
  std::optional<OutboxBatch> NextBatch(std::size_t maxEvents) override;
  bool Acknowledge(const std::string& id) override;
  std::size_t Trim(const OutboxLimits& limits, int64_t nowMs) override;
  bool Clear() override;
  std::size_t Count() override;
  std::vector<OutboxEvent> Events() override;

 private:
  bool Open(std::string& what);
  /// Runs `body` inside one IMMEDIATE transaction; rolls back and logs `doing` when it fails.
  template <class Body>
  bool Transaction(const char* doing, Body&& body);
  void Failed(const std::string& doing);
  std::vector<OutboxEvent> SelectEvents(const char* sql, int64_t parameter);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::string installId_;
  bool failureLogged_ = false;
};

}  // namespace engine
