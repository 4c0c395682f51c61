#pragma once
/// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress, with
/// f(0) = 0 and f(1) = 1. "In" curves start slowly, "Out" curves end slowly, "InOut" do both;
/// the Back and Elastic curves overshoot past 0 or 1 on the way.

#include <optional>
#include <string_view>

namespace engine {

/// The easing curves of the tween library.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// Number of values of Ease (they run from 0 to kEaseCount - 1).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Eased progress of linear progress `t` (0..1; values outside are clamped).
float ApplyEase(Ease ease, float t);

/// The curve's name as written in content files ("OutQuad").
const char* EaseName(Ease ease);
/// The curve with that name (exact, case-sensitive), or nothing.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
