// The store's write-ahead log and its data folder: a log damaged after a kill is found, kept
// aside and logged; the log stays small; a second instance on the folder never writes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/prefs/WalCheck.h"
#include "tests/engine/prefs/PrefsTestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_test::ReadBytes;
using prefs_test::TestFolder;
using prefs_test::WriteBytes;

constexpr size_t kWalHeader = 32;
constexpr size_t kFrameHeader = 24;

fs::path Store(const fs::path& dir) {
  return dir / SqlitePrefsBackend::kFileName;
}
fs::path Wal(const fs::path& dir) {
  return fs::path(Store(dir).native() + "-wal");
}

std::vector<fs::path> Aside(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0)
      found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

/// The store and its -wal as a kill after `golds.size()` saves leaves them: one save per value
/// of Gold, each one frame of the log (the table fits one page).
void KilledAfterSaves(const fs::path& into, const std::vector<int>& golds) {
  TestFolder live;
  PrefStore store(std::make_unique<SqlitePrefsBackend>(live.path()));
  store.SetString("SkinOwn", "AQAAAAEAAAA=");
  ASSERT_TRUE(store.Save());
  for (int gold : golds) {
    store.SetInt("Gold", gold);
    ASSERT_TRUE(store.Save());
  }
  // Copied while the store is open: the files exactly as a kill at this moment leaves them.
  fs::copy_file(Store(live.path()), Store(into));
  fs::copy_file(Wal(live.path()), Wal(into));
}

size_t FrameBytes(const std::string& wal) {
  const auto byte = [&](size_t i) {
    return static_cast<size_t>(static_cast<unsigned char>(wal[i]));
  };
  return kFrameHeader + (byte(8) << 24 | byte(9) << 16 | byte(10) << 8 | byte(11));
}

struct WalDamage {
  const char* what;
  std::function<void(std::string& wal)> apply;
  bool reported;
  int gold;  ///< what the store holds after it opens
};

TEST(SqlitePrefsWal, ALogDamagedAfterAKillIsKeptAsideAndLoggedAndTheGameGoesOnFromBeforeIt) {
  // Frames: 1 the first save, 2..5 the saves of Gold 1550, 1600, 1650, 1729.
  const std::vector<int> golds = {1550, 1600, 1650, 1729};
  const auto inPage = [](int frame, size_t offset) {
    return
        [=](std::string& wal) { wal[kWalHeader + (frame - 1) * FrameBytes(wal) + offset] ^= 0x10; };
  };
  const std::vector<WalDamage> cases = {
      {"a byte of frame 3's page", inPage(3, kFrameHeader + 2000), true, 1550},
      {"a byte of frame 3's salt", inPage(3, 9), true, 1550},
      {"a byte of frame 3's checksum", inPage(3, 17), true, 1550},
      {"a byte of frame 2's page number", inPage(2, 3), true, 0},
      {"cut inside the last frame (a kill while writing it)",
       [](std::string& wal) { wal.resize(wal.size() - 1000); }, false, 1650},
      {"a byte of the last frame's page", inPage(5, kFrameHeader + 100), false, 1650},
      {"untouched", [](std::string&) {}, false, 1729},
  };
  for (const WalDamage& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder dir;
    KilledAfterSaves(dir.path(), golds);
    std::string wal = ReadBytes(Wal(dir.path()));
    ASSERT_EQ((wal.size() - kWalHeader) / FrameBytes(wal), 5u) << "one frame per save";
    c.apply(wal);
    WriteBytes(Wal(dir.path()), wal);
    const std::string storeBytes = ReadBytes(Store(dir.path()));

    LogCapture log;
    PrefStore store(std::make_unique<SqlitePrefsBackend>(dir.path()));
    EXPECT_EQ(store.GetInt("Gold"), c.gold);
    EXPECT_EQ(store.GetString("SkinOwn"), "AQAAAAEAAAA=");
    const std::vector<fs::path> aside = Aside(dir.path());
    if (!c.reported) {
      EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
      EXPECT_TRUE(aside.empty());
      continue;
    }
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "damaged write-ahead log"), 1);
    ASSERT_EQ(aside.size(), 2u) << "the file and its -wal";
    EXPECT_TRUE(log.Contains(aside[0].string())) << "the line names the copy";
    EXPECT_TRUE(ReadBytes(aside[0]) == storeBytes) << "kept byte for byte";
    EXPECT_TRUE(ReadBytes(aside[1]) == wal) << "kept byte for byte";
    store.SetInt("Gold", c.gold + 1);
    ASSERT_TRUE(store.Save()) << "the store goes on";
  }
}

TEST(SqlitePrefsWal, TheCheckerSeesNoDamageInLogsSqliteWroteWhole) {
  // Logs as SQLite leaves them after many saves and restarts of the log, and bytes that are
  // no log at all: nothing to report.
  TestFolder live;
  PrefStore store(std::make_unique<SqlitePrefsBackend>(live.path()));
  for (int i = 0; i < 200; ++i) {
    store.SetInt("Gold", i);
    store.SetString("Text", std::string(static_cast<size_t>(i * 37 % 3000), 'x'));
    ASSERT_TRUE(store.Save());
    const WalCheckResult check = CheckWal(ReadBytes(Wal(live.path())));
    ASSERT_FALSE(check.damaged) << "after save " << i << ": " << check.what;
  }
  for (const std::string& bytes : {std::string(), std::string(31, '\x37'), std::string(5000, 'a')})
    EXPECT_FALSE(CheckWal(bytes).damaged);
}

TEST(SqlitePrefsWal, TheLogStaysSmallOverManySaves) {
  // A save of the game writes a page or two; SQLite's default merges the log back only at
  // 1000 pages, 4 MB on the disk.
  TestFolder dir;
  PrefStore store(std::make_unique<SqlitePrefsBackend>(dir.path()));
  uintmax_t largest = 0;
  for (int i = 0; i < 300; ++i) {
    store.SetInt("Gold", i);
    store.SetString("SkinOwn", std::string(static_cast<size_t>(100 + i % 50), 'A'));
    ASSERT_TRUE(store.Save());
    largest = std::max(largest, fs::file_size(Wal(dir.path())));
  }
  EXPECT_LE(largest, 2u * SqlitePrefsBackend::kWalSizeLimitBytes);
  std::printf("[wal] largest -wal over 300 saves: %ju bytes\n", largest);
}

TEST(SqlitePrefsWal, ASecondInstanceOnTheFolderReadsTheSavesAndKeepsItsOwnInMemory) {
  TestFolder dir;
  auto first = std::make_unique<PrefStore>(std::make_unique<SqlitePrefsBackend>(dir.path()));
  first->SetInt("Gold", 500);
  ASSERT_TRUE(first->Save());
  {
    LogCapture log;
    auto backend = std::make_unique<SqlitePrefsBackend>(dir.path());
    EXPECT_TRUE(backend->InMemoryOnly());
    PrefStore second(std::move(backend));
    EXPECT_EQ(log.Count(LogLevel::Warning, "another instance of the game"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(second.GetInt("Gold"), 500) << "the saves as they are";
    second.SetInt("Gold", 9);
    EXPECT_TRUE(second.Save());
    EXPECT_EQ(second.GetInt("Gold"), 9);
    first->SetInt("Gold", 501);
    ASSERT_TRUE(first->Save());
  }
  first.reset();
  LogCapture log;
  auto backend = std::make_unique<SqlitePrefsBackend>(dir.path());
  EXPECT_FALSE(backend->InMemoryOnly()) << "the folder is free again";
  PrefStore next(std::move(backend));
  EXPECT_EQ(next.GetInt("Gold"), 501) << "only the first instance wrote the store";
  EXPECT_TRUE(log.Entries().empty());
}

TEST(SqlitePrefsWal, AnEmptyStoreIsKeptAsideAndLoggedAndAFirstLaunchNeverLeavesOne) {
  TestFolder dir;
  WriteBytes(Store(dir.path()), "");
  {
    LogCapture log;
    PrefStore store(std::make_unique<SqlitePrefsBackend>(dir.path()));
    EXPECT_EQ(log.Count(LogLevel::Error, "unreadable store (the file is empty (0 bytes))"), 1);
    ASSERT_EQ(Aside(dir.path()).size(), 1u);
    EXPECT_EQ(fs::file_size(Aside(dir.path())[0]), 0u);
    store.SetInt("Gold", 1);
    EXPECT_TRUE(store.Save());
  }
  // A first launch creates the store whole under another name and renames it into place; a
  // kill before the rename leaves that file, which the next launch replaces without a word.
  TestFolder first;
  WriteBytes(first.path() / "prefs.sqlite.new", "");
  LogCapture log;
  SqlitePrefsBackend backend(first.path());
  EXPECT_TRUE(backend.IsOpen());
  EXPECT_GT(fs::file_size(Store(first.path())), 0u);
  EXPECT_FALSE(fs::exists(first.path() / "prefs.sqlite.new"));
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace engine
