/*
 * Keeps one shared map from sprite path to sprite info, built on first use.
 */
#include "engine/ui/SpriteTable.h"

namespace engine {

SpriteTable::Map& SpriteTable::Entries() {
  static Map entries;
  return entries;
}

void SpriteTable::Set(std::string path, const SpriteInfo& info) {
  Entries()[std::move(path)] = info;
}

// The returned pointer survives later Set calls, which replace entries in place, until Clear.
const SpriteInfo* SpriteTable::Find(std::string_view path) {
  auto& entries = Entries();
  const auto it = entries.find(path);
  return it != entries.end() ? &it->second : nullptr;
}

void SpriteTable::Clear() {
  Entries().clear();
}

}  // namespace engine
