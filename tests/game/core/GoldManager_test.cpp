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
  EXPECT_EQ(GoldManager::AddGold(1), 151);  // one coin picked up
  EXPECT_EQ(GoldManager::GetGold(), 151);
  EXPECT_EQ(std::get<int32_t>(saves.Disk().at("Gold")), 151);  // written and saved
}

TEST(GoldManager, TheBalanceIsTheStoresAndNothingElse) {
  game_test::TestSaves saves;
  EXPECT_EQ(GoldManager::GetGold(), 0);  // absent reads 0
  EXPECT_FALSE(Prefs::HasKey("Gold")) << "reading writes nothing";
  Prefs::SetInt("Gold", 7);  // whoever writes the store, the balance follows at once
  EXPECT_EQ(GoldManager::GetGold(), 7);
  EXPECT_EQ(GoldManager::AddGold(3), 10);
  EXPECT_EQ(Prefs::GetInt("Gold"), 10);
}

}  // namespace
}  // namespace stackrunner
