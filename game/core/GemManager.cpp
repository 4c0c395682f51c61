#include "game/core/GemManager.h"

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "game/core/KeySave.h"

namespace stackrunner {

void GemManager::Load() {
  gem = engine::Prefs::GetInt(KeySave::Gem, 0);
  // Without a store yet there is nothing to load; try again on the next use.
  loaded = engine::PrefStore::Current() != nullptr;
}

void GemManager::EnsureLoaded() {
  if (!loaded) Load();
}

void GemManager::AddGem(int num) {
  EnsureLoaded();
  gem += num;
  engine::Prefs::SetInt(KeySave::Gem, gem);
  engine::Prefs::Save();
}

int GemManager::Gem() {
  EnsureLoaded();
  return gem;
}

void GemManager::SetGem(int value) {
  EnsureLoaded();
  gem = value;
}

}  // namespace stackrunner
