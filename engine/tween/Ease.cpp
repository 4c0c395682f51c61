// Easing curves. Each curve is written for t in (0, 1); the ends are pinned to exactly 0
// and 1 so that a finished tween lands exactly on its end value whatever the curve.

#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // overshoot of the Back curves (about 10 %)
// About 2.595. Each half of InOutBack is drawn at half height, so the constant is raised to keep
// its overshoot near 10 % as well.
constexpr float kBackInOut = kBack * 1.525f;
// Used as an angular factor: multiplied by 10t, it makes the sine repeat every 0.3 of t. The InOut
// factor below is multiplied by 20t and repeats every 0.225.
constexpr float kElasticPeriod = 2.f * kPi / 3.f;
constexpr float kElasticInOutPeriod = 2.f * kPi / 4.5f;

// Indexed by the numeric value of Ease, so the order must match the enum. A missing entry still
// compiles but leaves a null pointer at the end, which EaseFromName would then compare against.
constexpr const char* kNames[kEaseCount] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

// Four parabolas of equal curvature. Since n is d squared, the first reaches 1 at t = 1/d; each
// later one is shifted to its lowest point and lifted so that it meets its neighbour at 1. For t =
// 0.5 the second applies: the shift gives -0.125/d, and the result is 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The "In" half of the polynomial curves: t^power; "Out" mirrors it, "InOut" joins both.
float InPow(float t, int power) {
  return std::pow(t, static_cast<float>(power));
}
float OutPow(float t, int power) {
  return 1.f - std::pow(1.f - t, static_cast<float>(power));
}
// The factor 2^(p-1) makes the first half arrive at exactly 0.5: for power 3, 4 * 0.125 = 0.5. The
// second half starts there too, as 1 - 1/2, so the curve has no jump in the middle.
float InOutPow(float t, int power) {
  float p = static_cast<float>(power);
  return t < 0.5f ? std::pow(2.f, p - 1.f) * std::pow(t, p)
                  : 1.f - std::pow(-2.f * t + 2.f, p) / 2.f;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
  if (!(t > 0.f)) return 0.f;  // also catches NaN
  // Not just a shortcut: some formulas miss their ends. InExpo would give 2^-10, about 0.001, at t
  // = 0, and OutExpo would stop at about 0.999 at t = 1.
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo:
      return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                      : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc:
      // A quarter of the unit circle; t = 0.6 gives 1 - 0.8 = 0.2. The root's argument stays
      // positive because t is strictly between 0 and 1 here.
      return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) / 2.f;
    case Ease::InBack:
      // Negative while t is below kBack / (kBack + 1), about 0.63, so callers must accept progress
      // outside 0..1.
      return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      // u runs from -1 to 0, which turns the InBack shape around so that the overshoot goes above
      // 1 near the end.
      float u = t - 1.f;
      return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      float u = 2.f * t;
      return t < 0.5f
                 ? (u * u * ((kBackInOut + 1.f) * u - kBackInOut)) / 2.f
                 : ((u - 2.f) * (u - 2.f) * ((kBackInOut + 1.f) * (u - 2.f) + kBackInOut) + 2.f) /
                       2.f;
    }
    case Ease::InElastic:
      // The offset 10.75 puts the sine at -1 when t = 1, so the growing swing finishes on its peak
      // at 1. OutElastic uses 0.75 to start from 0 in the same way.
      return -std::pow(2.f, 10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      return std::pow(2.f, -10.f * t) * std::sin((10.f * t - 0.75f) * kElasticPeriod) + 1.f;
    case Ease::InOutElastic:
      // At t = 0.5 both sines are -1 and both powers are 1, so the halves meet at 0.5.
      return t < 0.5f ? -(std::pow(2.f, 20.f * t - 10.f) *
                          std::sin((20.f * t - 11.125f) * kElasticInOutPeriod)) /
                            2.f
                      : (std::pow(2.f, -20.f * t + 10.f) *
                         std::sin((20.f * t - 11.125f) * kElasticInOutPeriod)) /
                                2.f +
                            1.f;
    case Ease::InBounce:
      return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half replays the whole bounce at double speed and half height. For t = 0.25 that is
      // (1 - OutBounce(0.5)) / 2, about 0.117.
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f
                      : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
  }
  // Reached only by a value cast from outside the enum, which then behaves as Linear; EaseName
  // gives such a value the same name.
  return t;
}

const char* EaseName(Ease ease) {
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (name == kNames[i]) return static_cast<Ease>(i);
  // Unlike EaseName, an unknown name is not turned into Linear, so the caller can tell a misspelt
  // curve from a real one.
  return std::nullopt;
}

}  // namespace engine
