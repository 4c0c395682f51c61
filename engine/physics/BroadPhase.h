#pragma once
/// BroadPhase: finds the pairs of colliders whose grown boxes overlap or touch, among pairs
/// where at least one collider has a body (two static colliders never meet). Sort and sweep
/// along the axis where the colliders spread most; the sorted order is kept between steps,
/// so a step where little moved costs a linear pass. Internal to the physics module.

#include <utility>
#include <vector>

#include "engine/physics/StepState.h"

namespace engine {

class BroadPhase {
 public:
  /// Writes every candidate pair as two slots of `proxies` (in no particular order); slots
  /// that are not live are ignored.
  void FindPairs(const std::vector<ColliderProxy>& proxies,
                 std::vector<std::pair<int, int>>& pairs);

  /// The sweep axis used by the last call (0 x, 1 y, 2 z).
  int Axis() const { return axis_; }

 private:
  void ChooseAxis(const std::vector<ColliderProxy>& proxies);
  void SortOrder(const std::vector<ColliderProxy>& proxies, bool axisChanged);

  int axis_ = 2;
  std::vector<int> order_;        // live slots, sorted by the low end on the axis, then id
  std::vector<uint8_t> inOrder_;  // by slot: the slot is in order_
  std::vector<int> openBodies_;   // sweep: boxes of colliders with a body still open
  std::vector<int> openStatics_;  // sweep: static boxes still open (pruned lazily)
};

}  // namespace engine
