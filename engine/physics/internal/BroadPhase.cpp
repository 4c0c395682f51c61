// BroadPhase: sort and sweep for the colliders that move, a sorted still set for the
// colliders that do not.
//
// Requirements
// - Exactly the pairs of live boxes that overlap or touch, at least one of the two with a
//   body, but for pairs of two still colliders neither of which is a trigger (they cannot
//   meet: neither is dynamic); each pair once. The order of the pairs is free (the world
//   sorts what it keeps).
// - A step where only the bodies move costs the bodies, not the track: a level has hundreds
//   to thousands of static boxes and tens of moving ones.
//
// Assumptions
// - The caller marks every proxy whose box or trigger flag changed since the last call
//   (`moved`); the box of one that is not marked is the same bit for bit. A slot taken by
//   another collider is marked too.
//
// Algorithm, per call
// 1. One pass over the slots: members of the still set that moved or left drop out of it
//    (their entries stay in its arrays, skipped, until it is built again); every other live
//    proxy is active; a proxy counts the calls in a row it did not move.
// 2. Axis: the one along which the box centres spread most (sums kept for the still set,
//    added up for the active ones); another axis must spread 1.5 times more to be taken.
// 3. The still set is built again (sorted by low end, then id, on the axis, boxes longer than
//    twice the 7/8 quantile apart; the pairs within it, by one sweep) when the axis changes,
//    when enough proxies have stood
//    still for kQuietCalls calls to join (or one has waited kRebuildPeriod calls), or when
//    more members have left than stay.
// 4. Pairs: the active proxies are kept sorted (insertion sort from the last order) and
//    swept among themselves; each active proxy asks the still set for the boxes that reach
//    it (the sorted boxes whose low end lies between its low end less the longest of them and
//    its high end, found by binary search, and the long ones; a static proxy looks only among
//    the members with a body, kept sorted apart); the pairs within the still set are taken
//    from when it was built, without those whose member left.

#include "engine/physics/internal/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Switch the sweep axis only when another spreads this much more (keeps the order coherent).
constexpr double kAxisSwitchRatio = 1.5;
// More newcomers than this in one step sort the active list from scratch.
constexpr size_t kInsertionLimit = 32;
// Calls in a row without moving before a proxy may join the still set.
constexpr uint16_t kQuietCalls = 4;
// Proxies waiting to join that build the still set again at once (or an eighth of its size).
constexpr size_t kJoinBatch = 8;
// Calls after which proxies waiting to join build the still set again, however few.
constexpr int kRebuildPeriod = 64;

// The overlap test on the two axes besides the sweep axis `k`, found once per sweep or query
// (the test runs for every box met, on the broad phase's hottest path).
struct OtherAxes {
  int k1;
  int k2;
  explicit OtherAxes(int k) : k1((k + 1) % 3), k2((k + 2) % 3) {}
  bool OverlapOrTouch(const Aabb& a, const Aabb& b) const {
    return a.min[k1] <= b.max[k1] && b.min[k1] <= a.max[k1] && a.min[k2] <= b.max[k2] &&
           b.min[k2] <= a.max[k2];
  }
};

}  // namespace

struct BroadPhase::Spread {
  double sum[3] = {0, 0, 0};
  double sumSq[3] = {0, 0, 0};
  double count = 0;

  void Add(const glm::vec3& c, double sign) {
    for (int k = 0; k < 3; ++k) {
      sum[k] += sign * c[k];
      sumSq[k] += sign * static_cast<double>(c[k]) * c[k];
    }
    count += sign;
  }
  double Variance(int k) const {
    const double mean = sum[k] / count;
    return sumSq[k] / count - mean * mean;
  }
  int Widest() const {
    int best = 0;
    for (int k = 1; k < 3; ++k)
      if (Variance(k) > Variance(best)) best = k;
    return best;
  }
};

void BroadPhase::Reset(size_t slots) {
  still_.assign(slots, 0);
  active_.assign(slots, 0);
  quietFor_.assign(slots, 0);
  stillCentre_.assign(slots, glm::vec3(0.f));
  activeOrder_.clear();
  stillMin_.clear();
  stillBox_.clear();
  stillSlot_.clear();
  bodyMin_.clear();
  bodyBox_.clear();
  bodySlot_.clear();
  longBox_.clear();
  longSlots_.clear();
  longBodies_ = 0;
  reach_ = 0.f;
  stillPairs_.clear();
  stillCount_ = 0;
  leftStill_ = 0;
  sinceRebuild_ = 0;
  for (int k = 0; k < 3; ++k) stillSum_[k] = stillSumSq_[k] = 0;
}

void BroadPhase::FindPairs(const std::vector<ColliderProxy>& proxies,
                           const std::vector<int>* changed,
                           std::vector<std::pair<int, int>>& pairs) {
  pairs.clear();
  const size_t n = proxies.size();
  if (n < still_.size()) Reset(n);
  still_.resize(n, 0);
  active_.resize(n, 0);
  quietFor_.resize(n, 0);
  stillCentre_.resize(n, glm::vec3(0.f));

  // 1. Who is still, who is active.
  Spread spread;
  for (int k = 0; k < 3; ++k) {
    spread.sum[k] = stillSum_[k];
    spread.sumSq[k] = stillSumSq_[k];
  }
  spread.count = static_cast<double>(stillCount_);
  size_t joinable = 0;
  newcomers_.clear();
  if (changed == nullptr) {
    for (size_t s = 0; s < n; ++s) Classify(proxies[s], s, spread, joinable);
  } else {
    // A slot that did not change and is not active is a still member that stays: the slots
    // looked at are the changed and the active ones, in the same ascending order as a pass
    // over all (the sums of the centres come out the same to the bit).
    lookMark_.resize(n, 0);
    looked_.clear();
    auto look = [&](const std::vector<int>& slots) {
      for (int s : slots)
        if (static_cast<size_t>(s) < n && lookMark_[static_cast<size_t>(s)] == 0) {
          lookMark_[static_cast<size_t>(s)] = 1;
          looked_.push_back(s);
        }
    };
    look(*changed);
    look(activeOrder_);
    std::sort(looked_.begin(), looked_.end());
    for (int s : looked_) {
      lookMark_[static_cast<size_t>(s)] = 0;
      Classify(proxies[static_cast<size_t>(s)], static_cast<size_t>(s), spread, joinable);
    }
  }

  // 2. The axis.
  const bool first = stillCount_ == 0 && leftStill_ == 0 && activeOrder_.empty();
  bool axisChanged = false;
  if (spread.count >= 2) {
    const int best = spread.Widest();
    if (first || spread.Variance(best) > spread.Variance(axis_) * kAxisSwitchRatio) {
      axisChanged = best != axis_;
      axis_ = best;
    }
  }

  // 3. The still set.
  ++sinceRebuild_;
  const bool join = joinable > 0 && (joinable >= std::max(kJoinBatch, stillCount_ / 8) ||
                                     sinceRebuild_ >= kRebuildPeriod);
  const bool compact = leftStill_ > std::max<size_t>(16, stillCount_);
  if (axisChanged || join || compact) Rebuild(proxies);

  // 4. Pairs.
  UpdateActive(proxies, axisChanged);
  Sweep(proxies, activeOrder_, pairs);
  if (stillCount_ > 0)
    for (int s : activeOrder_) QueryStill(proxies, s, pairs);
  for (const auto& [a, b] : stillPairs_)
    if (still_[static_cast<size_t>(a)] && still_[static_cast<size_t>(b)]) pairs.emplace_back(a, b);
}

void BroadPhase::Classify(const ColliderProxy& p, size_t s, Spread& spread, size_t& joinable) {
  if (still_[s]) {
    if (p.live && !p.moved) return;
    still_[s] = 0;
    --stillCount_;
    ++leftStill_;
    spread.Add(stillCentre_[s], -1.0);
    for (int k = 0; k < 3; ++k) {
      stillSum_[k] = spread.sum[k];
      stillSumSq_[k] = spread.sumSq[k];
    }
  }
  if (!p.live) {
    quietFor_[s] = 0;
    return;
  }
  quietFor_[s] = p.moved ? 0 : static_cast<uint16_t>(std::min(quietFor_[s] + 1, 0xFFFF));
  if (quietFor_[s] >= kQuietCalls) ++joinable;
  if (!active_[s]) newcomers_.push_back(static_cast<int>(s));
  spread.Add(p.fat.Center(), 1.0);
}

void BroadPhase::Rebuild(const std::vector<ColliderProxy>& proxies) {
  const size_t n = proxies.size();
  const int k = axis_;
  members_.clear();
  for (size_t s = 0; s < n; ++s)
    if (proxies[s].live && (still_[s] || quietFor_[s] >= kQuietCalls))
      members_.push_back(static_cast<int>(s));
  auto less = [&](int a, int b) {
    const ColliderProxy& pa = proxies[static_cast<size_t>(a)];
    const ColliderProxy& pb = proxies[static_cast<size_t>(b)];
    if (pa.fat.min[k] != pb.fat.min[k]) return pa.fat.min[k] < pb.fat.min[k];
    return pa.id < pb.id;
  };
  std::sort(members_.begin(), members_.end(), less);

  std::fill(still_.begin(), still_.end(), 0);
  // The reach: twice the 7/8 quantile of the lengths on the axis; longer boxes go apart.
  std::vector<float>& lengths = lengths_;
  lengths.clear();
  for (int s : members_) {
    const Aabb& box = proxies[static_cast<size_t>(s)].fat;
    lengths.push_back(box.max[k] - box.min[k]);
  }
  reach_ = 0.f;
  if (!lengths.empty()) {
    const auto at = lengths.begin() + static_cast<long>(lengths.size() * 7 / 8);
    std::nth_element(lengths.begin(), at, lengths.end());
    reach_ = *at * 2.f;
  }
  Spread spread;
  stillMin_.clear();
  stillBox_.clear();
  stillSlot_.clear();
  bodyMin_.clear();
  bodyBox_.clear();
  bodySlot_.clear();
  longBox_.clear();
  longSlots_.clear();
  for (int s : members_) {
    const ColliderProxy& p = proxies[static_cast<size_t>(s)];
    still_[static_cast<size_t>(s)] = 1;
    stillCentre_[static_cast<size_t>(s)] = p.fat.Center();
    spread.Add(p.fat.Center(), 1.0);
    if (!(p.fat.max[k] - p.fat.min[k] <= reach_)) {
      longBox_.push_back(p.fat);
      longSlots_.push_back(s);
      continue;
    }
    stillMin_.push_back(p.fat.min[k]);
    stillBox_.push_back(p.fat);
    stillSlot_.push_back(s);
    if (p.hasBody) {
      bodyMin_.push_back(p.fat.min[k]);
      bodyBox_.push_back(p.fat);
      bodySlot_.push_back(s);
    }
  }
  // The long ones with a body first (a member's body stays while it is in the set: a body
  // joining or leaving places every collider again, which moves it out).
  longBodies_ = 0;
  for (size_t i = 0; i < longSlots_.size(); ++i)
    if (proxies[static_cast<size_t>(longSlots_[i])].hasBody) {
      std::swap(longBox_[i], longBox_[longBodies_]);
      std::swap(longSlots_[i], longSlots_[longBodies_]);
      ++longBodies_;
    }
  for (int a = 0; a < 3; ++a) {
    stillSum_[a] = spread.sum[a];
    stillSumSq_[a] = spread.sumSq[a];
  }
  stillCount_ = members_.size();
  leftStill_ = 0;
  sinceRebuild_ = 0;
  stillPairs_.clear();
  Sweep(proxies, members_, stillPairs_);
  // Two still colliders meet only through a trigger: neither is dynamic (a dynamic body's
  // colliders move every step), and a change of the trigger flag moves a collider out.
  std::erase_if(stillPairs_, [&](const std::pair<int, int>& pair) {
    return !proxies[static_cast<size_t>(pair.first)].trigger &&
           !proxies[static_cast<size_t>(pair.second)].trigger;
  });
}

void BroadPhase::UpdateActive(const std::vector<ColliderProxy>& proxies, bool resort) {
  const size_t n = proxies.size();
  std::erase_if(activeOrder_, [&](int s) {
    const auto slot = static_cast<size_t>(s);
    const bool keep = slot < n && proxies[slot].live && !still_[slot];
    if (!keep && slot < n) active_[slot] = 0;
    return !keep;
  });
  size_t added = 0;
  for (int s : newcomers_) {
    const auto slot = static_cast<size_t>(s);
    if (still_[slot] || active_[slot]) continue;
    active_[slot] = 1;
    activeOrder_.push_back(s);
    ++added;
  }
  const int k = axis_;
  auto less = [&](int a, int b) {
    const ColliderProxy& pa = proxies[static_cast<size_t>(a)];
    const ColliderProxy& pb = proxies[static_cast<size_t>(b)];
    if (pa.fat.min[k] != pb.fat.min[k]) return pa.fat.min[k] < pb.fat.min[k];
    return pa.id < pb.id;
  };
  if (resort || added > kInsertionLimit) {
    std::sort(activeOrder_.begin(), activeOrder_.end(), less);
    return;
  }
  // Insertion sort: between steps most boxes keep their place.
  for (size_t i = 1; i < activeOrder_.size(); ++i) {
    const int item = activeOrder_[i];
    size_t j = i;
    while (j > 0 && less(item, activeOrder_[j - 1])) {
      activeOrder_[j] = activeOrder_[j - 1];
      --j;
    }
    activeOrder_[j] = item;
  }
}

void BroadPhase::Sweep(const std::vector<ColliderProxy>& proxies, const std::vector<int>& order,
                       std::vector<std::pair<int, int>>& pairs) {
  const int k = axis_;
  const OtherAxes axes(k);
  openBodies_.clear();
  openStatics_.clear();
  for (int s : order) {
    const ColliderProxy& p = proxies[static_cast<size_t>(s)];
    const float low = p.fat.min[k];
    size_t kept = 0;
    for (int r : openBodies_) {
      const ColliderProxy& q = proxies[static_cast<size_t>(r)];
      if (q.fat.max[k] < low) continue;
      openBodies_[kept++] = r;
      if (axes.OverlapOrTouch(p.fat, q.fat)) pairs.emplace_back(r, s);
    }
    openBodies_.resize(kept);
    if (!p.hasBody) {
      openStatics_.push_back(s);
      continue;
    }
    // A body meets the static boxes still open; closed ones are dropped as they are passed.
    kept = 0;
    for (int r : openStatics_) {
      const ColliderProxy& q = proxies[static_cast<size_t>(r)];
      if (q.fat.max[k] < low) continue;
      openStatics_[kept++] = r;
      if (axes.OverlapOrTouch(p.fat, q.fat)) pairs.emplace_back(r, s);
    }
    openStatics_.resize(kept);
    openBodies_.push_back(s);
  }
}

void BroadPhase::QueryStill(const std::vector<ColliderProxy>& proxies, int slot,
                            std::vector<std::pair<int, int>>& pairs) {
  const ColliderProxy& p = proxies[static_cast<size_t>(slot)];
  const int k = axis_;
  const Aabb& a = p.fat;
  const OtherAxes axes(k);
  auto meet = [&](int slotB, const Aabb& b) {
    if (!still_[static_cast<size_t>(slotB)]) return;  // left the set since it was built
    if (b.max[k] >= a.min[k] && axes.OverlapOrTouch(a, b)) pairs.emplace_back(slotB, slot);
  };
  // A static collider meets only the members with a body.
  const std::vector<float>& mins = p.hasBody ? stillMin_ : bodyMin_;
  const std::vector<Aabb>& boxes = p.hasBody ? stillBox_ : bodyBox_;
  const std::vector<int>& slots = p.hasBody ? stillSlot_ : bodySlot_;
  // A sorted box that reaches this one starts at most reach_ before its low end (with room
  // for rounding: the exact test follows) and not after its high end.
  const float from = a.min[k] - reach_ * 1.001f - std::abs(a.min[k]) * 1e-5f - 1e-6f;
  const auto first = std::lower_bound(mins.begin(), mins.end(), from);
  const auto last = std::upper_bound(first, mins.end(), a.max[k]);
  for (auto it = first; it != last; ++it) {
    const auto i = static_cast<size_t>(it - mins.begin());
    meet(slots[i], boxes[i]);
  }
  const size_t longs = p.hasBody ? longSlots_.size() : longBodies_;
  for (size_t i = 0; i < longs; ++i)
    if (longBox_[i].min[k] <= a.max[k]) meet(longSlots_[i], longBox_[i]);
}

}  // namespace engine
