#pragma once
/// Layer masks for physics queries: bit n selects layer n (GameObject::Layer(), 0 to 31).

namespace engine {

/// Number of physics layers.
inline constexpr int kLayerCount = 32;
/// Mask that selects every layer.
inline constexpr int kAllLayers = ~0;

/// Mask with only `layer` set (0 for a layer outside 0..31).
constexpr int LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0;
}
/// True when `mask` selects `layer`.
constexpr bool MaskHasLayer(int mask, int layer) {
  return (static_cast<unsigned>(mask) & static_cast<unsigned>(LayerBit(layer))) != 0u;
}

}  // namespace engine
