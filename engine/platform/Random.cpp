#include "engine/platform/Random.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

// std::mt19937's output for a seed is fixed by the C++ standard, unlike the distributions.
std::mt19937& Generator() {
  static std::mt19937 generator(Random::kDefaultSeed);
  return generator;
}

uint32_t NextBits() {
  return static_cast<uint32_t>(Generator()());
}

}  // namespace

void Random::Seed(uint32_t seed) {
  Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span fits in 32 bits even for [INT_MIN, INT_MAX). Draws at or above the largest multiple
  // of the span are rejected so that every value is equally likely (no modulo bias).
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) -
                                              static_cast<int64_t>(minInclusive));
  const uint64_t limit = ((uint64_t{1} << 32) / span) * span;
  uint64_t bits = NextBits();
  while (bits >= limit) bits = NextBits();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(bits % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;
  const float t = Value();
  // The two-term blend gives exactly min at t == 0 and exactly max at t == 1, and does not
  // overflow when the span exceeds the float range; the clamp absorbs rounding in between.
  const float value = minInclusive * (1.0f - t) + maxInclusive * t;
  return std::clamp(value, minInclusive, maxInclusive);
}

float Random::Value() {
  // The top 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 (not 2^24) makes 1.0
  // reachable. Both operands are exact floats and IEEE division is correctly rounded, so the
  // result is the same everywhere.
  constexpr float kMaxMantissa = 16777215.0f;
  return static_cast<float>(NextBits() >> 8) / kMaxMantissa;
}

}  // namespace engine
