/*
 * Looks assets up through the loaders registered for each kind; kinds_ is ordered by name, so
 * listings come out sorted.
 */
#include "engine/content/AssetLibrary.h"

namespace engine {

AssetLibrary& AssetLibrary::Global() {
  static AssetLibrary library;
  return library;
}

const AssetLibrary::Kind* AssetLibrary::FindKind(std::string_view kind) const {
  const auto it = kinds_.find(kind);
  return it == kinds_.end() ? nullptr : &it->second;
}

bool AssetLibrary::Exists(std::string_view kind, const std::string& path) const {
  const Kind* entry = FindKind(kind);
  // A path counts as known when its loader returns an asset, so this check costs a full load call.
  return entry != nullptr && entry->load(path) != nullptr;
}

std::vector<std::string> AssetLibrary::Kinds() const {
  std::vector<std::string> out;
  for (const auto& [name, kind] : kinds_) out.push_back(name);
  return out;
}

}  // namespace engine
