#include "game/core/GoldManager.h"

#include <gtest/gtest.h>

#include <variant>

#include "engine/prefs/Prefs.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

using engine::Prefs;

TEST(GoldManager, CreditStartsFromTheStoredBalanceSoNoRewardIsLost) {
  game_test::TestSaves saves;
  Prefs::SetInt("Gold", 100);
  Prefs::Save();
  saves.Reopen();
  EXPECT_EQ(GoldManager::GetGold(), 100);
  // The win panel credits its reward straight into the store.
  Prefs::SetInt("Gold", Prefs::GetInt("Gold") + 50);
  Prefs::Save();
  GoldManager::AddGold(1);  // one coin picked up
  EXPECT_EQ(GoldManager::Gold(), 151);
  EXPECT_EQ(std::get<int32_t>(saves.Disk().at("Gold")), 151);  // written and saved
}

TEST(GoldManager, GetGoldLoadsAndHeldBalanceLeavesTheStoreAlone) {
  game_test::TestSaves saves;
  EXPECT_EQ(GoldManager::GetGold(), 0);  // absent reads 0
  GoldManager::SetGold(40);
  EXPECT_EQ(GoldManager::Gold(), 40);
  EXPECT_FALSE(Prefs::HasKey("Gold"));
  Prefs::SetInt("Gold", 7);
  EXPECT_EQ(GoldManager::GetGold(), 7);
  EXPECT_EQ(GoldManager::Gold(), 7);
}

}  // namespace
}  // namespace stackrunner
