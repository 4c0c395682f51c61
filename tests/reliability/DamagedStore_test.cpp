// A damaged save file on the device: the game (the headless runner, stackrunner-cli, as a
// separate process) starts anyway, keeps the bad file aside byte for byte, logs it once, and
// plays from the first-launch values, which it saves in a fresh store.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/platform/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/core/ArrayPrefs.h"
#include "game/core/FirstPlayData.h"
#include "game/core/KeySave.h"
#include "tests/support/RunCommand.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using stackrunner::KeySave;

class Folder {
 public:
  Folder() {
    std::string pattern = fs::temp_directory_path() / "stackrunner-damaged-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs the headless game on `dir` for 240 frames; stdout and stderr together.
std::string RunGame(const fs::path& dir) {
  const std::string command =
      std::string(STACKRUNNER_CLI_PATH) + " --data '" + dir.string() + "' --frames 240 2>&1";
  return testing_support::RunCommand(command).output;
}

/// A store the game itself wrote: a first launch played to the gameplay screen, then a
/// balance and a level as a few runs would leave them.
std::string GameStoreBytes() {
  Folder dir;
  RunGame(dir.path());
  {
    engine::PrefStore store(std::make_unique<engine::SqlitePrefsBackend>(dir.path()));
    store.SetInt(KeySave::Gold, 1234);
    store.SetInt(KeySave::CurrentLevel, 3);
    store.SetString("Filler", std::string(6000, 'x'));  // a few pages
    store.Save();
  }
  return ReadBytes(dir.path() / engine::SqlitePrefsBackend::kFileName);
}

std::string OtherProgramsDatabase(const fs::path& scratch) {
  const fs::path file = scratch / "other.sqlite";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); "
               "INSERT INTO notes (body) VALUES ('shopping list');",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ReadBytes(file);
}

struct Damage {
  const char* name;
  std::string bytes;
};

TEST(DamagedStore, TheGameStartsKeepsTheFileAsideLogsItAndPlaysFromFirstLaunchValues) {
  Folder scratch;
  const std::string good = GameStoreBytes();
  ASSERT_GT(good.size(), 8192u);
  std::mt19937 rng(7);
  std::string garbage(8192, '\0');
  for (char& c : garbage) c = static_cast<char>(rng());
  std::string scribbled = good;  // header intact, the table pages overwritten
  for (size_t i = 4096; i < scribbled.size(); ++i) scribbled[i] = static_cast<char>(rng());

  const std::vector<Damage> cases = {
      {"empty (0 bytes)", ""},
      {"cut to 100 bytes", good.substr(0, 100)},
      {"cut after the first page", good.substr(0, 4096)},
      {"cut inside the second page", good.substr(0, 6000)},
      {"random bytes", garbage},
      {"pages scribbled over", scribbled},
      {"a text file", "Gold=999999\nCurrentLevel=12\n"},
      {"another program's database", OtherProgramsDatabase(scratch.path())},
  };
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.name);
    Folder dir;
    const fs::path file = dir.path() / engine::SqlitePrefsBackend::kFileName;
    WriteBytes(file, damage.bytes);

    const std::string out = RunGame(dir.path());
    EXPECT_NE(out.find("scene 'GamePlay'"), std::string::npos) << out;
    EXPECT_NE(out.find("map 'Map1' loaded"), std::string::npos) << out;
    EXPECT_NE(out.find("unreadable store"), std::string::npos) << out;

    // The bad file, aside, exactly as it was; one line names where it went.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0)
        aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u) << out;
    EXPECT_EQ(ReadBytes(aside[0]), damage.bytes);
    EXPECT_NE(out.find(aside[0].filename().string()), std::string::npos) << out;

    // A fresh store with the first-launch values, and nothing of the damaged one.
    engine::PrefStore store(std::make_unique<engine::SqlitePrefsBackend>(dir.path()));
    engine::PrefStore::SetCurrent(&store);
    EXPECT_EQ(store.GetInt(KeySave::FirstPlay), 1);
    EXPECT_EQ(store.GetInt(KeySave::CurrentLevel), 1);
    EXPECT_EQ(store.GetInt(KeySave::CurrentLevelUI), 1);
    EXPECT_EQ(store.GetInt(KeySave::MaxCubeBonus), 3);
    EXPECT_EQ(store.GetInt(KeySave::MaxBallNum), 1);
    EXPECT_EQ(store.GetFloat(KeySave::MusicVolume), 1.f);
    EXPECT_EQ(store.GetFloat(KeySave::SoundVolume), 1.f);
    EXPECT_EQ(store.GetInt(KeySave::Gold, -1), -1) << "no coins from the damaged file";
    EXPECT_FALSE(store.HasKey("Filler"));
    EXPECT_EQ(stackrunner::ArrayPrefs::GetIntArray(KeySave::SkinOwn),
              stackrunner::FirstPlayData::FirstLaunchSkinOwn());
    engine::PrefStore::SetCurrent(nullptr);
  }
}

TEST(DamagedStore, EachDamagedFileIsReportedOnOneLogLine) {
  // SQLite's integrity report for the table page of a first launch cut short spans lines.
  Folder first;
  RunGame(first.path());
  const std::string good = ReadBytes(first.path() / engine::SqlitePrefsBackend::kFileName);
  ASSERT_GE(good.size(), 8192u);
  for (size_t cut : {size_t{100}, size_t{6000}}) {
    SCOPED_TRACE(cut);
    Folder dir;
    WriteBytes(dir.path() / engine::SqlitePrefsBackend::kFileName, good.substr(0, cut));
    engine::LogCapture log;
    engine::SqlitePrefsBackend backend(dir.path());
    ASSERT_EQ(log.Count(engine::LogLevel::Error, "unreadable store"), 1);
    for (const engine::LogEntry& e : log.Entries())
      EXPECT_EQ(e.message.find('\n'), std::string::npos) << e.message;
    EXPECT_TRUE(backend.IsOpen());
    EXPECT_TRUE(backend.Load().empty());
  }
}

TEST(DamagedStore, ALaunchAfterTheRepairIsANormalLaunch) {
  Folder dir;
  WriteBytes(dir.path() / engine::SqlitePrefsBackend::kFileName, "not a database");
  RunGame(dir.path());
  const std::string second = RunGame(dir.path());
  EXPECT_EQ(second.find("[error]"), std::string::npos) << second;
  EXPECT_EQ(second.find("[warning]"), std::string::npos) << second;
  EXPECT_NE(second.find("map 'Map1' loaded"), std::string::npos) << second;
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    aside += entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0;
  EXPECT_EQ(aside, 1) << "the kept file stays, and only it";
}

}  // namespace
}  // namespace reliability
