#include "engine/physics/BroadPhase.h"

#include <algorithm>

namespace engine {
namespace {

// Switch the sweep axis only when another spreads this much more (keeps the order coherent).
constexpr double kAxisSwitchRatio = 1.5;
// More newcomers than this in one step sort from scratch instead of inserting one by one.
constexpr size_t kInsertionLimit = 32;

}  // namespace

void BroadPhase::ChooseAxis(const std::vector<ColliderProxy>& proxies) {
  double sum[3] = {0, 0, 0};
  double sumSq[3] = {0, 0, 0};
  double count = 0;
  for (const ColliderProxy& p : proxies) {
    if (!p.live) continue;
    const glm::vec3 c = p.fat.Center();
    for (int k = 0; k < 3; ++k) {
      sum[k] += c[k];
      sumSq[k] += static_cast<double>(c[k]) * c[k];
    }
    count += 1;
  }
  if (count < 2) return;
  double variance[3];
  int best = 0;
  for (int k = 0; k < 3; ++k) {
    const double mean = sum[k] / count;
    variance[k] = sumSq[k] / count - mean * mean;
    if (variance[k] > variance[best]) best = k;
  }
  if (order_.empty() || variance[best] > variance[axis_] * kAxisSwitchRatio) axis_ = best;
}

void BroadPhase::SortOrder(const std::vector<ColliderProxy>& proxies, bool axisChanged) {
  const size_t n = proxies.size();
  inOrder_.resize(n, 0);
  std::erase_if(order_, [&](int s) {
    const bool keep = static_cast<size_t>(s) < n && proxies[static_cast<size_t>(s)].live;
    if (!keep && static_cast<size_t>(s) < n) inOrder_[static_cast<size_t>(s)] = 0;
    return !keep;
  });
  size_t newcomers = 0;
  for (size_t s = 0; s < n; ++s) {
    if (!proxies[s].live || inOrder_[s]) continue;
    inOrder_[s] = 1;
    order_.push_back(static_cast<int>(s));
    ++newcomers;
  }
  const int k = axis_;
  // Low end on the axis, then creation id: a total order, so the result never depends on
  // the order the slots came in.
  auto less = [&](int a, int b) {
    const ColliderProxy& pa = proxies[static_cast<size_t>(a)];
    const ColliderProxy& pb = proxies[static_cast<size_t>(b)];
    if (pa.fat.min[k] != pb.fat.min[k]) return pa.fat.min[k] < pb.fat.min[k];
    return pa.id < pb.id;
  };
  if (axisChanged || newcomers > kInsertionLimit) {
    std::sort(order_.begin(), order_.end(), less);
    return;
  }
  // Insertion sort: between steps most boxes keep their place.
  for (size_t i = 1; i < order_.size(); ++i) {
    const int item = order_[i];
    size_t j = i;
    while (j > 0 && less(item, order_[j - 1])) {
      order_[j] = order_[j - 1];
      --j;
    }
    order_[j] = item;
  }
}

void BroadPhase::FindPairs(const std::vector<ColliderProxy>& proxies,
                           std::vector<std::pair<int, int>>& pairs) {
  pairs.clear();
  const int previousAxis = axis_;
  const bool hadOrder = !order_.empty();
  ChooseAxis(proxies);
  SortOrder(proxies, hadOrder && axis_ != previousAxis);

  const int k = axis_;
  const int k1 = (k + 1) % 3;
  const int k2 = (k + 2) % 3;
  auto otherAxesMeet = [&](const Aabb& a, const Aabb& b) {
    return a.min[k1] <= b.max[k1] && b.min[k1] <= a.max[k1] && a.min[k2] <= b.max[k2] &&
           b.min[k2] <= a.max[k2];
  };
  openBodies_.clear();
  openStatics_.clear();
  for (int s : order_) {
    const ColliderProxy& p = proxies[static_cast<size_t>(s)];
    const float low = p.fat.min[k];
    size_t kept = 0;
    for (int r : openBodies_) {
      const ColliderProxy& q = proxies[static_cast<size_t>(r)];
      if (q.fat.max[k] < low) continue;
      openBodies_[kept++] = r;
      if (otherAxesMeet(p.fat, q.fat)) pairs.emplace_back(r, s);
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
      if (otherAxesMeet(p.fat, q.fat)) pairs.emplace_back(r, s);
    }
    openStatics_.resize(kept);
    openBodies_.push_back(s);
  }
}

}  // namespace engine
