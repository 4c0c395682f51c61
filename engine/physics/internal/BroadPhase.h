#pragma once
/// BroadPhase: finds the pairs of colliders whose grown boxes overlap or touch, among pairs
/// where at least one collider has a body (two static colliders never meet). Internal to the
/// physics module.
///
/// Colliders that did not move for a few steps (the track, walls standing still) are kept
/// apart, sorted along the sweep axis, and their pairs among themselves are kept from when
/// that set was last built: a step costs the colliders that move (sorted and swept among
/// themselves) and the still boxes they reach, not the whole track.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/internal/StepState.h"

namespace engine {

class BroadPhase {
 public:
  /// Writes every candidate pair as two slots of `proxies` (in no particular order, each pair
  /// once); slots that are not live are ignored, and so are pairs of two still colliders
  /// that are not triggers (neither can be dynamic). A proxy whose box or trigger flag
  /// changed since the last call must say so (`moved`); one that did not keeps its box bit
  /// for bit. `changed`, when given, lists (ascending) every slot whose proxy may differ in
  /// any way from the last call: the others are not looked at.
  void FindPairs(const std::vector<ColliderProxy>& proxies, const std::vector<int>* changed,
                 std::vector<std::pair<int, int>>& pairs);

  /// The sweep axis used by the last call (0 x, 1 y, 2 z).
  int Axis() const { return axis_; }
  /// Colliders in the still set after the last call.
  size_t StillCount() const { return stillCount_; }

 private:
  struct Spread;  // sums of box centres, for the choice of the axis
  void Reset(size_t slots);
  /// Looks at one slot for step 1 of a call: leaves the still set, joins the active ones.
  void Classify(const ColliderProxy& p, size_t s, Spread& spread, size_t& joinable);
  void UpdateActive(const std::vector<ColliderProxy>& proxies, bool resort);
  void Rebuild(const std::vector<ColliderProxy>& proxies);
  void Sweep(const std::vector<ColliderProxy>& proxies, const std::vector<int>& order,
             std::vector<std::pair<int, int>>& pairs);
  void QueryStill(const std::vector<ColliderProxy>& proxies, int slot,
                  std::vector<std::pair<int, int>>& pairs);

  int axis_ = 2;
  // By slot.
  std::vector<uint8_t> still_;          // in the still set
  std::vector<uint8_t> active_;         // in activeOrder_
  std::vector<uint16_t> quietFor_;      // calls in a row it did not move (saturates)
  std::vector<glm::vec3> stillCentre_;  // box centre when it joined the still set
  // The colliders that move (or not yet still long enough), sorted by the low end on the
  // axis, then id; kept between calls so a step where little moved sorts in a linear pass.
  std::vector<int> activeOrder_;
  // The still set: the boxes no longer than reach_ on the axis, sorted by low end then id
  // (low ends, boxes and slots side by side), and the longer ones apart (few: long road
  // pieces), each looked at by every query.
  std::vector<float> stillMin_;
  std::vector<Aabb> stillBox_;
  std::vector<int> stillSlot_;
  // The same for the members with a body only: all that a static collider can meet.
  std::vector<float> bodyMin_;
  std::vector<Aabb> bodyBox_;
  std::vector<int> bodySlot_;
  // The long ones, boxes and slots side by side, those with a body first (`longBodies_`).
  std::vector<Aabb> longBox_;
  std::vector<int> longSlots_;
  size_t longBodies_ = 0;
  float reach_ = 0.f;
  std::vector<std::pair<int, int>> stillPairs_;  // pairs within the still set (with a body)
  size_t stillCount_ = 0;                        // members still in it
  size_t leftStill_ = 0;                         // members that left since it was built
  int sinceRebuild_ = 0;
  // Sums of the box centres of the still set per axis (for the choice of the axis).
  double stillSum_[3] = {0, 0, 0};
  double stillSumSq_[3] = {0, 0, 0};
  // Working lists.
  std::vector<int> members_;
  std::vector<int> looked_;        // the slots step 1 looks at when only some changed
  std::vector<uint8_t> lookMark_;  // by slot: in looked_
  std::vector<int> newcomers_;
  std::vector<float> lengths_;
  std::vector<int> openBodies_;   // sweep: boxes of colliders with a body still open
  std::vector<int> openStatics_;  // sweep: static boxes still open (pruned lazily)
};

}  // namespace engine
