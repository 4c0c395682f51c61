/*
 * Checks how the SQLite prefs store is created, read, saved and recovered, on real files in a test
 * folder. Most tests leave a closed store on disk, change it with raw writes or plain SQLite, then
 * open a new backend on it. An unreadable file is moved aside and replaced, an unreadable row is
 * skipped, and a store that cannot be opened now stays as it was. LogCapture has to exist before
 * the backend, because opening already logs.
 */
#include "engine/prefs/SqlitePrefsBackend.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/engine/prefs/PrefsTestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_test::ReadBytes;
using prefs_test::TestFolder;
using prefs_test::WriteBytes;

fs::path StoreFile(const TestFolder& folder) {
  return folder.path() / SqlitePrefsBackend::kFileName;
}

/// Runs `sql` on `file` with plain SQLite, as another program would.
void Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "") << " in " << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

/// A store with enough keys to fill several pages, saved and closed (so no -wal is left).
void WriteSavedStore(const TestFolder& folder) {
  {
    PrefStore store(std::make_unique<SqlitePrefsBackend>(folder.path()));
    // Sixty values of 200 bytes make about 12,000 bytes, so with pages of 4096 bytes the file
    // reaches past the second page, which one of the damages overwrites.
    for (int i = 0; i < 60; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    store.SetInt("Gold", 100);
    ASSERT_TRUE(store.Save());
  }
  // With a -wal left behind, the damages would touch only part of the store, and SQLite could
  // still take pages from the log.
  ASSERT_FALSE(fs::exists(fs::path(StoreFile(folder).native() + "-wal")));
}

/// True for prefs.sqlite.corrupt-YYYYMMDD-HHMMSSZ, optionally followed by -N.
bool IsMovedAsideName(const std::string& name) {
  const std::string prefix = "prefs.sqlite.corrupt-";
  const std::string stamp = "dddddddd-ddddddZ";
  if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + stamp.size()) return false;
  for (size_t i = 0; i < name.size() - prefix.size(); ++i) {
    const char c = name[prefix.size() + i];
    // After the 16 characters of the stamp comes one '-' and then digits only, so a name ending in
    // -2 passes while one ending in -wal fails at its 'w'.
    const char want = i < stamp.size() ? stamp[i] : (i == stamp.size() ? '-' : 'd');
    if (want == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != want) return false;
  }
  return name.size() != prefix.size() + stamp.size() + 1;  // no bare trailing '-'
}

/// The files the backend moved aside, without their -wal/-journal companions.
std::vector<fs::path> MovedAside(const TestFolder& folder) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& e : fs::directory_iterator(folder.path()))
    if (IsMovedAsideName(e.path().filename().string())) found.push_back(e.path());
  return found;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t n) {
  std::mt19937 rng(1234);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// One way to spoil a closed store file, with a label that names the case in the test output.
struct Damage {
  const char* what;
  std::function<void(const fs::path& file)> apply;
};

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"truncated to half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"truncated inside the header", [](const fs::path& f) { fs::resize_file(f, 40); }},
      {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(9000)); }},
      {"a text file", [](const fs::path& f) { WriteBytes(f, "Gold=100\nMusicVolume=1\n"); }},
      {"a page overwritten with garbage",
       [](const fs::path& f) {
         std::string bytes = ReadBytes(f);
         // Bytes 4096 to 8191 are the second page. The first page with the SQLite header stays
         // intact, so the damage shows only when the content is checked, not from the header.
         bytes.replace(4096, 4096, RandomBytes(4096));
         WriteBytes(f, bytes);
       }},
      {"another program's database",
       [](const fs::path& f) {
         fs::remove(f);
         Exec(f,
              "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES "
              "('a', 1);");
       }},
      {"our marks on another table",
       [](const fs::path& f) {
         fs::remove(f);
         Exec(f,
              "PRAGMA application_id = 1397912942; PRAGMA user_version = 1;"
              "CREATE TABLE prefs (name TEXT, data BLOB);");
       }},
  };
  return damages;
}

TEST(SqlitePrefsBackend, CreatesItsFolderAndTheStoreFile) {
  TestFolder folder;
  const fs::path dataDir = folder.path() / "not" / "there" / "yet";
  LogCapture log;
  SqlitePrefsBackend backend(dataDir);
  EXPECT_TRUE(backend.IsOpen());
  EXPECT_EQ(backend.file(), dataDir / "prefs.sqlite");
  EXPECT_TRUE(fs::is_regular_file(backend.file()));
  EXPECT_TRUE(backend.Load().empty());
  EXPECT_TRUE(log.Entries().empty());
}

TEST(SqlitePrefsBackend, UnreadableStoreIsMovedAsideLoggedAndReplacedByAFreshOne) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.what);
    TestFolder folder;
    WriteSavedStore(folder);
    damage.apply(StoreFile(folder));
    const std::string damagedBytes = ReadBytes(StoreFile(folder));

    LogCapture log;
    auto backend = std::make_unique<SqlitePrefsBackend>(folder.path());
    EXPECT_TRUE(backend->IsOpen());
    EXPECT_TRUE(backend->Load().empty()) << "defaults are used";
    // Exactly one error is allowed, so the path, the reason and the fallback checked next must all
    // stand in the same line.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, StoreFile(folder).string() + "] unreadable store"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "using defaults"), 1);

    std::vector<fs::path> moved = MovedAside(folder);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(log.Contains("moved to " + moved[0].string()));
    EXPECT_TRUE(ReadBytes(moved[0]) == damagedBytes) << "kept as it was, for a look later";

    PrefStore store(std::move(backend));
    store.SetInt("Gold", 7);
    ASSERT_TRUE(store.Save());
    // The first store is still open, so this is a second instance on the folder. It reads the
    // saved values, and its notice about that is a warning, which the error count below leaves
    // out.
    PrefStore reopened(std::make_unique<SqlitePrefsBackend>(folder.path()));
    EXPECT_EQ(reopened.GetInt("Gold"), 7);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the fresh store reads without complaint";
  }
}

// The three opens can fall within one second, where the time stamp alone would give equal names; a
// later file must still not replace an earlier one.
TEST(SqlitePrefsBackend, EachUnreadableStoreGetsItsOwnName) {
  TestFolder folder;
  LogCapture log;
  std::vector<std::string> contents = {"first broken file", "second broken file",
                                       "third broken file"};
  for (const std::string& bytes : contents) {
    WriteBytes(StoreFile(folder), bytes);
    SqlitePrefsBackend backend(folder.path());
    EXPECT_TRUE(backend.IsOpen());
  }
  std::vector<std::string> kept;
  for (const fs::path& p : MovedAside(folder)) kept.push_back(ReadBytes(p));
  // Directory order is unspecified, and contents is already in alphabetical order, so sorting
  // makes the two comparable.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, contents);
  EXPECT_EQ(log.Count(LogLevel::Error, "unreadable store"), 3);
}

TEST(SqlitePrefsBackend, UnreadableRowIsSkippedLoggedAndRemovedByTheNextSave) {
  TestFolder folder;
  WriteSavedStore(folder);
  // Each row fails in its own way: text under the type int, 1099511627776 (2 to the 40th) beyond a
  // 32-bit int, a type other than int, float or text, and NULL as a value.
  Exec(StoreFile(folder),
       "INSERT INTO prefs VALUES ('WordAsInt', 'int', 'seven'), ('Huge', 'int', 1099511627776),"
       "('Blob', 'blob', x'00'), ('NoValue', 'text', NULL);");
  {
    LogCapture log;
    PrefStore store(std::make_unique<SqlitePrefsBackend>(folder.path()));
    EXPECT_EQ(store.GetInt("Gold"), 100) << "the readable rows are kept";
    for (const char* key : {"WordAsInt", "Huge", "Blob", "NoValue"}) {
      EXPECT_FALSE(store.HasKey(key)) << key;
      EXPECT_EQ(log.Count(LogLevel::Error, "key \"" + std::string(key) + "\""), 1) << key;
    }
    EXPECT_TRUE(MovedAside(folder).empty());
    store.SetInt("Gold", 101);
    ASSERT_TRUE(store.Save());
  }
  // The first store is closed by now, so this one reads what was saved; a bad row still in the
  // file would be logged again and fail the last check.
  LogCapture log;
  PrefStore store(std::make_unique<SqlitePrefsBackend>(folder.path()));
  EXPECT_EQ(store.GetInt("Gold"), 101);
  EXPECT_TRUE(log.Entries().empty());
}

// A newer or locked store is not a damaged one: it must be neither moved aside nor written, and
// the game runs on defaults while Save returns false.
TEST(SqlitePrefsBackend, StoreThatCannotBeOpenedNowIsLeftUntouched) {
  struct Case {
    const char* what;
    const char* setup;     // run and closed before the store opens
    const char* holdOpen;  // run on a connection that stays open while the store opens
    const char* expectedInLog;
  };
  const std::vector<Case> cases = {
      {"written by a newer version", "PRAGMA user_version = 2;", "SELECT 1;", "newer version"},
      {"locked by another program", "SELECT 1;",
       "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", "locked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    WriteSavedStore(folder);
    Exec(StoreFile(folder), c.setup);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile(folder).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, c.holdOpen, nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string bytes = ReadBytes(StoreFile(folder));
    {
      LogCapture log;
      PrefStore store(std::make_unique<SqlitePrefsBackend>(folder.path()));
      EXPECT_FALSE(store.HasKey("Gold")) << "defaults are used";
      EXPECT_EQ(log.Count(LogLevel::Error, "cannot open the store"), 1);
      EXPECT_TRUE(log.Contains(c.expectedInLog));
      store.SetInt("Gold", 1);
      EXPECT_FALSE(store.Save());
      EXPECT_EQ(log.Count(LogLevel::Error, "save failed"), 1);
    }
    // Closed only after the store is gone, so the lock lasts through the failed Save. Closing also
    // rolls back the open transaction.
    sqlite3_close(other);
    EXPECT_TRUE(ReadBytes(StoreFile(folder)) == bytes) << "left as it was";
    EXPECT_TRUE(MovedAside(folder).empty());
  }
}

TEST(SqlitePrefsBackend, FileHoldsOneRowPerKeyWithItsTypeName) {
  TestFolder folder;
  {
    PrefStore store(std::make_unique<SqlitePrefsBackend>(folder.path()));
    store.SetInt("Gold", 151);
    store.SetFloat("MusicVolume", 0.5f);
    store.SetString("SkinOwn", "AQE=");
    ASSERT_TRUE(store.Save());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(StoreFile(folder).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // quote() returns the value as an SQL literal, with quotes around text and none around numbers,
  // which tells a stored 151 from a stored '151'.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1,
                               &stmt, nullptr),
            SQLITE_OK);
  std::vector<std::string> rows;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < 3; ++i)
      row +=
          std::string(i ? " " : "") + reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    rows.push_back(row);
  }
  // sqlite3_close refuses with SQLITE_BUSY while a statement is not finalized.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(rows, (std::vector<std::string>{"Gold int 151", "MusicVolume float 0.5",
                                            "SkinOwn text 'AQE='"}));
}

}  // namespace
}  // namespace engine
