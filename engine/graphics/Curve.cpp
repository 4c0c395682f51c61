/*
 * Clamps and sorts the keys once, at construction, so that Evaluate can walk forward to the pair
 * around a time and blend it.
 */
#include "engine/graphics/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  for (CurveKey& k : keys_) k.time = std::clamp(k.time, 0.f, 1.f);
  // Stable, so keys that share a time keep their given order and form a step: the first one's
  // value holds at that time, the last one's just after.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 1.f;
  const float t = std::clamp(time, 0.f, 1.f);
  if (t <= keys_.front().time) return keys_.front().value;
  for (size_t i = 1; i < keys_.size(); ++i) {
    if (t <= keys_[i].time) {
      const CurveKey& a = keys_[i - 1];
      const CurveKey& b = keys_[i];
      const float span = b.time - a.time;
      const float f = span > 0.f ? (t - a.time) / span : 1.f;
      return a.value + (b.value - a.value) * f;
    }
  }
  return keys_.back().value;
}

}  // namespace engine
