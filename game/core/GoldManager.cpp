/*
 * Coin reads and credits go straight to Prefs, where the Gold range set by KeySave::RegisterRanges
 * bounds the sum.
 */
#include "game/core/GoldManager.h"

#include "engine/prefs/Prefs.h"
#include "game/core/KeySave.h"

namespace stackrunner {

int GoldManager::GetGold() {
  return engine::Prefs::GetInt(KeySave::Gold, 0);
}

int GoldManager::AddGold(int num) {
  const int gold = engine::Prefs::AddInt(KeySave::Gold, num);
  engine::Prefs::Save();
  return gold;
}

}  // namespace stackrunner
