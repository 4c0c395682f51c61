#include "game/core/GoldManager.h"

#include "engine/prefs/Prefs.h"
#include "game/core/KeySave.h"

namespace stackrunner {

int GoldManager::GetGold() {
  gold = engine::Prefs::GetInt(KeySave::Gold, 0);
  return gold;
}

void GoldManager::AddGold(int num) {
  gold = engine::Prefs::AddInt(KeySave::Gold, num);
  engine::Prefs::Save();
}

}  // namespace stackrunner
