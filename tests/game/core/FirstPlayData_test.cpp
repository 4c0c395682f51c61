/*
 * Checks that the first-launch values are written once on an empty store and that a later launch
 * fills in only the missing ones. Each test works on its own TestSaves and calls Reopen to drop
 * whatever was not saved, so the checks read what a restart would find.
 */
#include "game/core/FirstPlayData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "game/core/ArrayPrefs.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

using engine::Prefs;

// Eleven entries with only the first one set, so it cannot be mistaken for the four-entry array a
// later launch has to keep.
const std::vector<int32_t> kFirstSkins = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

std::set<std::string> SavedKeys(const game_test::TestSaves& saves) {
  std::set<std::string> keys;
  for (const auto& [key, value] : saves.Disk()) keys.insert(key);
  return keys;
}

TEST(FirstPlayData, FreshInstallGetsTheFirstLaunchValuesAndNothingElse) {
  game_test::TestSaves saves;
  FirstPlayData::Apply();
  saves.Reopen();  // what the next launch reads: everything was saved
  EXPECT_EQ(Prefs::GetInt("FirstPlay"), 1);
  EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 1.0f);
  EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 1.0f);
  EXPECT_EQ(Prefs::GetInt("MaxCubeBonus"), 3);
  EXPECT_EQ(Prefs::GetInt("MaxBallNum"), 1);
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 1);
  EXPECT_EQ(Prefs::GetInt("CurrentLevelUI"), 1);
  EXPECT_EQ(ArrayPrefs::GetIntArray("SkinOwn"), kFirstSkins);
  // Comparing the whole key set also catches a stray extra key, which the reads above would miss.
  EXPECT_EQ(SavedKeys(saves),
            (std::set<std::string>{"CurrentLevel", "CurrentLevelUI", "FirstPlay", "MaxBallNum",
                                   "MaxCubeBonus", "MusicVolume", "SkinOwn", "SoundVolume"}));
}

TEST(FirstPlayData, LaterLaunchRepairsOnlyWhatIsMissing) {
  // "nothing" is a key that is not in the store, so this round checks that a complete save is left
  // alone.
  for (const char* deleted : {"SkinOwn", "MaxBallNum", "nothing"}) {
    SCOPED_TRACE(deleted);
    game_test::TestSaves saves;
    FirstPlayData::Apply();
    // A player's progress since the first launch.
    Prefs::SetInt("CurrentLevel", 5);
    Prefs::SetInt("CurrentLevelUI", 9);
    Prefs::SetInt("MaxCubeBonus", 6);
    Prefs::SetInt("MaxBallNum", 2);
    Prefs::SetFloat("MusicVolume", 0.25f);
    Prefs::SetInt("Gold", 100);
    ArrayPrefs::SetIntArray("SkinOwn", {1, 1, 0, 1});
    Prefs::DeleteKey(deleted);
    // Without this save the reopen below would drop the progress and the deletion.
    Prefs::Save();
    saves.Reopen();

    FirstPlayData::Apply();
    saves.Reopen();
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 5);
    EXPECT_EQ(Prefs::GetInt("CurrentLevelUI"), 9);
    EXPECT_EQ(Prefs::GetInt("MaxCubeBonus"), 6);
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(Prefs::GetInt("Gold"), 100);
    const std::vector<int32_t> skins =
        std::string(deleted) == "SkinOwn" ? kFirstSkins : std::vector<int32_t>{1, 1, 0, 1};
    EXPECT_EQ(ArrayPrefs::GetIntArray("SkinOwn"), skins);
    // The player's 2 stays unless the key was deleted; then the first-launch 1 returns.
    EXPECT_EQ(Prefs::GetInt("MaxBallNum"), std::string(deleted) == "MaxBallNum" ? 1 : 2);
  }
}

}  // namespace
}  // namespace stackrunner
