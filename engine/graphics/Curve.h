#pragma once
/// Curve: a number that varies over a 0..1 time, given by keys and blended linearly
/// (a particle's size over its life, for example). Before the first key the value is the
/// first key's, after the last the last's; with no keys it is 1.

#include <vector>

namespace engine {

/// A value at a time of the curve.
struct CurveKey {
  float time = 0.f;  ///< 0..1
  float value = 1.f;
};

class Curve {
 public:
  Curve() = default;
  /// Keys in any order; they are sorted by time.
  explicit Curve(std::vector<CurveKey> keys);

  /// The same value everywhere.
  static Curve Constant(float value) { return Curve({{0.f, value}}); }
  /// From `from` at 0 to `to` at 1.
  static Curve Linear(float from, float to) { return Curve({{0.f, from}, {1.f, to}}); }

  const std::vector<CurveKey>& Keys() const { return keys_; }
  /// The value at `time` (clamped to 0..1).
  float Evaluate(float time) const;

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace engine
