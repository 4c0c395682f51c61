#include "game/core/GemManager.h"

#include <gtest/gtest.h>

#include <variant>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

using engine::Prefs;

TEST(GemManager, GemsOfEarlierLaunchesAreKeptAndEachPickUpIsSaved) {
  game_test::TestSaves saves;
  Prefs::SetInt("Gem", 5);
  Prefs::Save();
  saves.Reopen();  // a restart
  GemManager::Load();
  EXPECT_EQ(GemManager::Gem(), 5);
  GemManager::AddGem(1);
  GemManager::AddGem(1);
  EXPECT_EQ(GemManager::Gem(), 7);
  EXPECT_EQ(std::get<int32_t>(saves.Disk().at("Gem")), 7);
}

TEST(GemManager, CountIsLoadedOnFirstUseOnceAStoreExists) {
  engine::PrefStore::SetCurrent(nullptr);
  GemManager::Load();  // no store yet: nothing to load, try again later
  game_test::TestSaves saves;
  Prefs::SetInt("Gem", 3);
  GemManager::AddGem(2);
  EXPECT_EQ(Prefs::GetInt("Gem"), 5);
  GemManager::SetGem(0);
  EXPECT_EQ(Prefs::GetInt("Gem"), 5);  // setting the count leaves the store alone
}

}  // namespace
}  // namespace stackrunner
