/*
 * Checks the curves ApplyEase computes for a progress from 0 to 1: their ends and names, known
 * values, the symmetry within a family and the overshoot. Two tests walk through Ease by number,
 * so they rely on its order: values run from 0 to kEaseCount - 1 and, from InSine on, come in
 * threes of In, Out and InOut.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include <gtest/gtest.h>

using engine::ApplyEase;
using engine::Ease;

namespace {

Ease EaseAt(int i) {
  return static_cast<Ease>(i);
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsNamed) {
  for (int i = 0; i < engine::kEaseCount; ++i) {
    Ease e = EaseAt(i);
    SCOPED_TRACE(engine::EaseName(e));
    EXPECT_EQ(ApplyEase(e, 0.f), 0.f);
    EXPECT_EQ(ApplyEase(e, 1.f), 1.f);
    EXPECT_EQ(ApplyEase(e, -0.5f), 0.f) << "progress is clamped";
    EXPECT_EQ(ApplyEase(e, 1.5f), 1.f) << "progress is clamped";
    EXPECT_EQ(engine::EaseFromName(engine::EaseName(e)), e);
  }
  // Names match by exact case: OutQuad is a curve, this spelling gives no value.
  EXPECT_FALSE(engine::EaseFromName("outquad").has_value());
}

TEST(Ease, CurvesHaveTheirKnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The sine of 45 degrees, about 0.7071: half way, OutSine is at s and InSine at 1 - s. The
  // bounce case lies where the first arc reaches 1, as 7.5625 is 2.75 squared.
  const float s = std::sqrt(0.5f);
  for (const Case& c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f},
                        Case{Ease::OutQuad, 0.5f, 0.75f}, Case{Ease::InOutQuad, 0.25f, 0.125f},
                        Case{Ease::InOutQuad, 0.75f, 0.875f}, Case{Ease::InCubic, 0.5f, 0.125f},
                        Case{Ease::OutCubic, 0.5f, 0.875f}, Case{Ease::InOutCubic, 0.25f, 0.0625f},
                        Case{Ease::InQuart, 0.5f, 0.0625f}, Case{Ease::OutQuart, 0.5f, 0.9375f},
                        Case{Ease::InOutQuart, 0.25f, 0.03125f}, Case{Ease::InSine, 0.5f, 1.f - s},
                        Case{Ease::OutSine, 0.5f, s}, Case{Ease::InOutSine, 0.25f, 0.5f - s / 2.f},
                        Case{Ease::OutBounce, 1.f / 2.75f, 7.5625f / (2.75f * 2.75f)}}) {
    EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f)
        << engine::EaseName(c.ease) << " at " << c.t;
  }
}

// The In, Out and InOut forms of a family mirror each other: Out(t) = 1 - In(1 - t), and an
// InOut curve is point-symmetric about (0.5, 0.5). This catches a wrong half or a seam.
TEST(Ease, InOutAndOutFormsMirrorTheirInForm) {
  // A curve added out of the order In, Out, InOut would be compared with the wrong partners from
  // there on.
  for (int family = static_cast<int>(Ease::InSine); family < engine::kEaseCount; family += 3) {
    Ease in = EaseAt(family);
    Ease out = EaseAt(family + 1);
    Ease inOut = EaseAt(family + 2);
    SCOPED_TRACE(engine::EaseName(in));
    for (float t = 0.05f; t < 1.f; t += 0.1f) {
      EXPECT_NEAR(ApplyEase(out, t), 1.f - ApplyEase(in, 1.f - t), 1e-4f) << t;
      EXPECT_NEAR(ApplyEase(inOut, 1.f - t), 1.f - ApplyEase(inOut, t), 1e-4f) << t;
    }
    EXPECT_NEAR(ApplyEase(inOut, 0.5f), 0.5f, 1e-4f);
  }
}

TEST(Ease, BackOvershootsWhileQuadStaysInRange) {
  float highest = 0.f;
  float lowest = 0.f;
  // Samples 0.01 apart can miss the exact peak, which the tolerance below allows for.
  for (float t = 0.f; t <= 1.f; t += 0.01f) {
    highest = std::max(highest, ApplyEase(Ease::OutBack, t));
    lowest = std::min(lowest, ApplyEase(Ease::InBack, t));
    EXPECT_GE(ApplyEase(Ease::OutQuad, t), 0.f);
    EXPECT_LE(ApplyEase(Ease::OutQuad, t), 1.f);
  }
  EXPECT_NEAR(highest, 1.1f, 0.01f);  // the usual 10 % overshoot
  EXPECT_NEAR(lowest, -0.1f, 0.01f);
}

}  // namespace
