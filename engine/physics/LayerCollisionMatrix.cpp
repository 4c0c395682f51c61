/*
 * Stores each ignored pair as two mirrored bits, so a lookup reads a single row and the argument
 * order doesn't matter.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <cassert>
#include <cstddef>

namespace engine {
namespace {
int ValidLayer(int layer) {
  return layer >= 0 && layer < kLayerCount ? layer : 0;
}
}  // namespace

bool LayerCollisionMatrix::Collide(int a, int b) const {
  return (ignore_[static_cast<size_t>(ValidLayer(a))] >> ValidLayer(b) & 1u) == 0u;
}

void LayerCollisionMatrix::SetIgnore(int a, int b, bool ignore) {
  assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount &&
         "layer indices run from 0 to 31");
  // Still guards builds where the assert compiles away: a shift by 32 or more is undefined.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  const uint32_t bitB = 1u << b;
  const uint32_t bitA = 1u << a;
  // For a == b both references name one row, and the second write repeats the first.
  auto& rowA = ignore_[static_cast<size_t>(a)];
  auto& rowB = ignore_[static_cast<size_t>(b)];
  rowA = ignore ? rowA | bitB : rowA & ~bitB;
  rowB = ignore ? rowB | bitA : rowB & ~bitA;
}

}  // namespace engine
