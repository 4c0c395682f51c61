#include "engine/tween/Wrap360.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectAsFmod(double degrees) {
  const double got = engine::Wrap360(degrees);
  const double want = std::fmod(degrees, 360.0);
  EXPECT_TRUE(SameBits(got, want) || (std::isnan(got) && std::isnan(want)))
      << std::hexfloat << degrees << ": " << got << " instead of " << want;
}

// The angles a spin meets (a turn a loop, the loops counted up, both ways round), the
// edges of the fast path, whole turns and their neighbours, zeros of both signs.
TEST(Wrap360, GivesWhatFmodGivesToTheBit) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> cases = {
      0.0,     -0.0,   359.9999, 360.0, -360.0, 719.9,
      720.0,   1e6,    -1e6,     255.9, 256.0,  0x1p50,
      -0x1p50, 0x1p53, 1e300,    inf,   -inf,   std::numeric_limits<double>::quiet_NaN()};
  for (int turns = 1; turns < 5000; turns += 7)
    for (double k : {static_cast<double>(turns), -static_cast<double>(turns)}) {
      const double whole = 360.0 * k;
      cases.push_back(whole);
      cases.push_back(std::nextafter(whole, inf));
      cases.push_back(std::nextafter(whole, -inf));
    }
  // Spread values, as a linear spin's angle is (a float step times a double progress).
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 200000; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    const double unit = static_cast<double>(x >> 11) * 0x1p-53;  // [0, 1)
    const double scale = std::ldexp(1.0, static_cast<int>(x & 63) - 10);
    cases.push_back((unit - 0.25) * scale * 360.0);
  }
  for (double d : cases) ExpectAsFmod(d);
}

}  // namespace
