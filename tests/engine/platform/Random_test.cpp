/*
 * Checks the seeded generator behind Random's static calls from two sides: the exact sequence a
 * seed gives, and the bounds and spread of what is drawn. The generator state is shared by every
 * call, so each test seeds it first and the order of draws after that matters. Because the seeds
 * are fixed, the statistical checks give the same result on every run.
 */
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

// Mixes the int, float and unit draws in one stream, so a change in how much state any of them
// uses shifts all later values.
std::vector<float> Draws(uint32_t seed) {
  Random::Seed(seed);
  std::vector<float> out;
  for (int i = 0; i < 64; ++i) {
    out.push_back(static_cast<float>(Random::Range(-50, 50)));
    out.push_back(Random::Range(-2.0f, 3.0f));
    out.push_back(Random::Value());
  }
  return out;
}

TEST(Random, SameSeedGivesSameSequence) {
  EXPECT_EQ(Draws(7), Draws(7));
  EXPECT_NE(Draws(7), Draws(8));
}

// Worked by hand from std::mt19937(12345)'s first outputs (fixed by the C++ standard):
// 3992670690 3823185381 1358822685 561383553 789925284 170765737 878579710 3549516158.
// Ints are `bits % span` (no draw is rejected here); floats are (bits >> 8) / (2^24 - 1).
// Equal on every platform, so a seeded run replays the same on desktop, web and headless.
TEST(Random, SequenceForASeedIsFixedAcrossPlatforms) {
  Random::Seed(12345);
  EXPECT_EQ(Random::Range(0, 100), 90);
  EXPECT_EQ(Random::Range(0, 100), 81);
  EXPECT_EQ(Random::Range(0, 100), 85);
  EXPECT_EQ(Random::Range(0, 100), 53);
  EXPECT_FLOAT_EQ(Random::Value(), 3085645.0f / 16777215.0f);
  EXPECT_FLOAT_EQ(Random::Value(), 667053.0f / 16777215.0f);
  EXPECT_FLOAT_EQ(Random::Value(), 3431951.0f / 16777215.0f);
  // The span is 2000000000, so 3549516158 % 2000000000 = 1549516158, and adding the minimum of
  // -1000000000 gives 549516158.
  EXPECT_EQ(Random::Range(-1000000000, 1000000000), 549516158);
}

struct IntRangeCase {
  int min;
  int max;
};

TEST(Random, IntRangeExcludesUpperBoundAndReachesEveryValue) {
  const IntRangeCase cases[] = {{0, 1}, {0, 2}, {-3, 3}, {10, 17}, {-7, -4}};
  Random::Seed(1);
  for (const IntRangeCase& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
      seen.insert(v);
    }
    // With all draws already known to be in range, a count equal to the span means no value was
    // missed: {-7, -4} must yield exactly -7, -6 and -5.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
}

// INT_MAX - INT_MIN is 4294967295, which overflows a signed int, so the span has to be computed
// unsigned.
TEST(Random, IntRangeHandlesTheWholeIntSpan) {
  Random::Seed(2);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_NE(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeStaysWithinInclusiveBounds) {
  const float cases[][2] = {{0.0f, 1.0f}, {-2.5f, 2.5f}, {100.0f, 100.001f}, {-1e30f, 1e38f}};
  Random::Seed(3);
  for (const auto& c : cases) {
    // Each starts at the opposite end, so the first draw replaces both.
    float lowest = c[1], highest = c[0];
    for (int i = 0; i < 2000; ++i) {
      const float v = Random::Range(c[0], c[1]);
      ASSERT_GE(v, c[0]);
      ASSERT_LE(v, c[1]);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    // Spread over the range, not stuck at one end.
    EXPECT_LT(lowest, c[0] + (c[1] - c[0]) * 0.1f) << c[0] << ".." << c[1];
    EXPECT_GT(highest, c[1] - (c[1] - c[0]) * 0.1f) << c[0] << ".." << c[1];
  }
  for (int i = 0; i < 2000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, MinAtOrAboveMaxReturnsMinAndDrawsNothing) {
  Random::Seed(4);
  // Records what the first draw after seeding with 4 gives. The five calls with an empty or
  // reversed range must leave the state alone for the last line to see the same number again.
  const int expectedNext = Random::Range(0, 1000);
  Random::Seed(4);
  const int intCases[][2] = {{5, 5}, {5, 4}, {INT_MAX, INT_MIN}};
  for (const auto& c : intCases) EXPECT_EQ(Random::Range(c[0], c[1]), c[0]);
  const float floatCases[][2] = {{1.5f, 1.5f}, {2.0f, -2.0f}};
  for (const auto& c : floatCases) EXPECT_EQ(Random::Range(c[0], c[1]), c[0]);
  EXPECT_EQ(Random::Range(0, 1000), expectedNext);
}

}  // namespace
}  // namespace engine
