#include "game/core/GemManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
  // Stops at the top of int instead of wrapping to negative gems.
  gem =
      static_cast<int>(std::clamp<int64_t>(int64_t{gem} + num, 0, std::numeric_limits<int>::max()));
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
