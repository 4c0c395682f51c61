#pragma once
/// AssetPath: a reference to an asset (sprite, sound, material...) by its resource path, as
/// content files write it. The field that holds one names its kind
/// (`d.Field("icon", &Shop::icon).Asset("Sprite")`); the asset itself is looked up through
/// AssetLibrary when it is needed.

#include <string>

namespace engine {

struct AssetPath {
  std::string path;  ///< "Sprites/Gem", "Sounds/Coin.wav"; empty for none

  bool Empty() const { return path.empty(); }
  bool operator==(const AssetPath&) const = default;
};

}  // namespace engine
