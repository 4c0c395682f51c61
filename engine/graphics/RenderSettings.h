#pragma once
/// RenderSettings: the look of the whole scene that no single object owns — sky, fog and
/// ambient light. One process-wide instance (Current); the defaults give the game's bright
/// sky (light cyan above, pale peach at the horizon) and a fog of the horizon colour, so the
/// far track fades into the sky instead of popping out of view. A scene's SceneLook sets
/// them while it is enabled.

#include <glm/glm.hpp>

#include "engine/graphics/Color.h"

namespace engine {

/// How fog thickens with distance from the camera.
enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  Color skyTopColor{0.62f, 0.89f, 0.97f, 1.f};    ///< sky straight up (light cyan)
  Color skyHorizonColor{1.f, 0.88f, 0.78f, 1.f};  ///< sky at the horizon (pale peach)
  bool fog = true;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{1.f, 0.88f, 0.78f, 1.f};        ///< the horizon colour
  float fogDensity = 0.02f;                      ///< per world unit, exponential modes
  float fogStartDistance = 35.f;                 ///< world units, linear mode: fog begins
  float fogEndDistance = 110.f;                  ///< world units, linear mode: all fog
  Color ambientLight{0.58f, 0.62f, 0.70f, 1.f};  ///< light every lit surface gets
  Color sunTint{1.f, 1.f, 1.f, 1.f};             ///< multiplies the main light's colour
  float sunIntensity = 1.f;                      ///< multiplies the main light's strength

  /// The settings the renderer draws with.
  static RenderSettings& Current();
  /// Puts every field back to its default.
  static void Reset();

  /// Fog amount (0 none, 1 all fog colour) at `distance` world units from the camera.
  float FogFactor(float distance) const;
};

}  // namespace engine
