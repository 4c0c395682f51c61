/*
 * Checks how gradients and curves turn a time into a value: keys are sorted by time whatever order
 * they come in, neighbours are blended linearly, and times outside the keys take the nearest end.
 * Without keys a gradient gives opaque white and a curve gives 1.
 */
#include "engine/graphics/Gradient.h"

#include <gtest/gtest.h>

#include "engine/graphics/Curve.h"

namespace engine {
namespace {

void ExpectColorNear(const Color& got, const Color& want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "channel " << i;
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
  // A skin trail: the skin's colour at the head shading to white, fully opaque.
  const Color skin = ColorFromBytes(255, 51, 0);
  Gradient g({{glm::vec3(1.f), 1.f}, {glm::vec3(skin), 0.f}},  // given out of order
             {{1.f, 0.f}, {0.f, 0.5f}});
  // Alpha reaches 0 at time 0.5 while colour is still on its way to 1: at 0.25 alpha is halfway,
  // 0.5, and at 0.75 it holds 0 with the colour three quarters white.
  struct Case {
    float time;
    Color want;
  } cases[] = {
      {-1.f, Color(glm::vec3(skin), 1.f)},
      {0.f, Color(glm::vec3(skin), 1.f)},
      {0.25f, Color(glm::mix(glm::vec3(skin), glm::vec3(1.f), 0.25f), 0.5f)},
      {0.75f, Color(glm::mix(glm::vec3(skin), glm::vec3(1.f), 0.75f), 0.f)},
      {2.f, Color(1.f, 1.f, 1.f, 0.f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    ExpectColorNear(g.Evaluate(c.time), c.want);
  }
  EXPECT_EQ(g.ColorKeys().front().time, 0.f) << "keys are kept sorted";
}

TEST(Gradient, WithoutKeysIsOpaqueWhite) {
  ExpectColorNear(Gradient().Evaluate(0.3f), kWhite);
  ExpectColorNear(Gradient::Constant(Color(0.2f, 0.4f, 0.6f, 0.8f)).Evaluate(0.9f),
                  Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST(Curve, BlendsKeysAndHoldsTheEnds) {
  Curve c({{1.f, 0.f}, {0.f, 2.f}, {0.5f, 1.f}});
  EXPECT_FLOAT_EQ(c.Evaluate(-3.f), 2.f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(5.f), 0.f);
  EXPECT_FLOAT_EQ(Curve().Evaluate(0.4f), 1.f);
}

}  // namespace
}  // namespace engine
