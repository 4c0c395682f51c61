/*
 * Holds the single settings instance and turns a camera distance into a fog amount for the chosen
 * mode.
 */
#include "engine/graphics/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::Reset() {
  Current() = RenderSettings{};
}

float RenderSettings::FogFactor(float distance) const {
  if (!fog) return 0.f;
  const float d = std::max(distance, 0.f);
  switch (fogMode) {
    case FogMode::Linear: {
      const float span = fogEndDistance - fogStartDistance;
      // An empty or reversed span becomes a hard step, avoiding a division by zero. With the
      // defaults, distance 72.5 gives (72.5 - 35) / 75 = 0.5.
      if (span <= 0.f) return d >= fogEndDistance ? 1.f : 0.f;
      return std::clamp((d - fogStartDistance) / span, 0.f, 1.f);
    }
    case FogMode::Exponential:
      return 1.f - std::exp(-fogDensity * d);
    case FogMode::ExponentialSquared: {
      const float x = fogDensity * d;
      return 1.f - std::exp(-x * x);
    }
  }
  return 0.f;
}

}  // namespace engine
