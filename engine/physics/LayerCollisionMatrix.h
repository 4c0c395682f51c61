#pragma once
/// LayerCollisionMatrix: which pairs of layers meet in the physics (contacts and triggers).
/// Every pair meets until it is told to ignore each other; the matrix is symmetric.

#include <array>
#include <cstdint>

#include "engine/physics/LayerMask.h"

namespace engine {

class LayerCollisionMatrix {
 public:
  /// True when colliders on layers `a` and `b` meet. A layer outside 0..31 reads as layer 0.
  bool Collide(int a, int b) const;
  /// Makes layers `a` and `b` ignore each other (or meet again). Both must be in 0..31.
  void SetIgnore(int a, int b, bool ignore);
  bool Ignored(int a, int b) const { return !Collide(a, b); }
  /// Every pair meets again.
  void Reset() { ignore_.fill(0u); }

  bool operator==(const LayerCollisionMatrix&) const = default;

 private:
  std::array<uint32_t, kLayerCount> ignore_{};  // bit b of row a: a and b ignore each other
};

}  // namespace engine
