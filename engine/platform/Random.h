#pragma once
/// The engine's process-wide random source: a seedable Mersenne Twister (mt19937) whose output,
/// for a given seed, is the same on every platform and standard library.

#include <cstdint>

namespace engine {

/// Process-wide random numbers. Call from the main thread.
///
/// NOTE: the standard distributions (std::uniform_int_distribution and friends) are not used:
/// their output differs between standard libraries. The range mapping is done here instead, so a
/// seeded run replays identically on desktop, web and headless builds.
class Random {
 public:
  /// The seed in effect until Seed is called (std::mt19937's own default).
  static constexpr uint32_t kDefaultSeed = 5489u;

  /// Restarts the sequence from `seed`.
  static void Seed(uint32_t seed);
  /// An integer in [minInclusive, maxExclusive); returns minInclusive when maxExclusive <= it.
  static int Range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive]; returns minInclusive when maxInclusive <= it.
  static float Range(float minInclusive, float maxInclusive);
  /// A float in [0, 1], both ends included.
  static float Value();
};

}  // namespace engine
