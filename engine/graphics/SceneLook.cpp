/*
 * Copies a look's fields into the shared render settings on enable; one file-wide pointer tracks
 * the look enabled last.
 */
#include "engine/graphics/SceneLook.h"

#include "engine/graphics/RenderSettings.h"

namespace engine {

namespace {
// The look whose settings are in RenderSettings::Current(); cleared when it is disabled.
const SceneLook* gHolding = nullptr;
}  // namespace

// Copies values, so later edits to the fields need another call.
void SceneLook::Apply() const {
  RenderSettings& s = RenderSettings::Current();
  s.skyTopColor = skyTopColor;
  s.skyHorizonColor = skyHorizonColor;
  s.fog = true;
  s.fogMode = FogMode::Linear;
  s.fogColor = fogColor;
  s.fogStartDistance = fogStartDistance;
  s.fogEndDistance = fogEndDistance;
  s.ambientLight = ambientLight;
  s.sunTint = sunTint;
  s.sunIntensity = sunIntensity;
}

const SceneLook* SceneLook::Holding() {
  return gHolding;
}

void SceneLook::OnEnable() {
  gHolding = this;
  Apply();
}

void SceneLook::OnDisable() {
  // Enable A, then B: disabling A changes nothing, while disabling B restores the defaults even if
  // A stays enabled.
  if (gHolding != this) return;
  gHolding = nullptr;
  RenderSettings::Reset();
}

}  // namespace engine
