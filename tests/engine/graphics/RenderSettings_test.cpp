/*
 * Checks the fog amount, from 0 for none to 1 for full, in each mode, and that Reset puts the
 * shared settings back to their defaults.
 */
#include "engine/graphics/RenderSettings.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RenderSettings, FogFollowsItsMode) {
  RenderSettings s;
  s.fogStartDistance = 10.f;
  s.fogEndDistance = 30.f;
  s.fogDensity = 0.1f;
  // Linear fog at 20 is (20 - 10) / (30 - 10) = 0.5 and is clamped outside 10 to 30. The other
  // modes use distance x density: 20 x 0.1 = 2, squared to 4.
  struct Case {
    FogMode mode;
    float distance;
    float want;
  } cases[] = {
      {FogMode::Linear, 5.f, 0.f},
      {FogMode::Linear, 20.f, 0.5f},
      {FogMode::Linear, 40.f, 1.f},
      {FogMode::Exponential, 10.f, 1.f - std::exp(-1.f)},
      {FogMode::ExponentialSquared, 10.f, 1.f - std::exp(-1.f)},
      {FogMode::ExponentialSquared, 20.f, 1.f - std::exp(-4.f)},
  };
  for (const Case& c : cases) {
    s.fogMode = c.mode;
    EXPECT_NEAR(s.FogFactor(c.distance), c.want, 1e-6f)
        << static_cast<int>(c.mode) << " at " << c.distance;
  }
  s.fog = false;
  EXPECT_EQ(s.FogFactor(100.f), 0.f);
}

TEST(RenderSettings, DefaultFogIsTheHorizonColourAndResetRestoresIt) {
  RenderSettings::Current().fogColor = kBlack;
  RenderSettings::Reset();
  const RenderSettings& s = RenderSettings::Current();
  EXPECT_EQ(s.fogColor, s.skyHorizonColor);
  EXPECT_GT(s.skyTopColor.b, s.skyTopColor.r) << "a cyan sky above";
  EXPECT_GT(s.skyHorizonColor.r, s.skyHorizonColor.b) << "a peach horizon";
}

}  // namespace
}  // namespace engine
