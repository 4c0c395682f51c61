#pragma once
/// SceneLook: a scene's sky, fog and light, carried by an object of the scene (a map's
/// environment). While it is enabled it sets RenderSettings::Current(): the sky colours, a
/// linear fog, the ambient light and a tint and strength for the main light (the sun may
/// belong to another object, such as a camera rig, and keeps its direction). The look that
/// was enabled last holds; when it is disabled while it still holds, the settings go back to
/// their defaults, so a scene without a look of its own is drawn with the default sky. A
/// new look enabled before the old one goes (a map rebuilt in one frame) keeps holding.

#include "engine/core/Component.h"
#include "engine/graphics/Color.h"

namespace engine {

template <class T>
class TypeDescriptor;

class SceneLook : public Component {
 public:
  const char* TypeName() const override { return "SceneLook"; }
  /// Declares the fields content files set (engine/graphics/GraphicsContent.cpp).
  static void Describe(TypeDescriptor<SceneLook>& d);

  Color skyTopColor{0.62f, 0.89f, 0.97f, 1.f};    ///< sky straight up
  Color skyHorizonColor{1.f, 0.88f, 0.78f, 1.f};  ///< sky at the horizon
  Color fogColor{1.f, 0.88f, 0.78f, 1.f};         ///< best the horizon colour
  float fogStartDistance = 35.f;                  ///< world units from the camera
  float fogEndDistance = 110.f;                   ///< world units: all fog from here
  Color ambientLight{0.58f, 0.62f, 0.70f, 1.f};   ///< light every lit surface gets
  Color sunTint{1.f, 1.f, 1.f, 1.f};              ///< multiplies the main light's colour
  float sunIntensity = 1.f;                       ///< multiplies the main light's strength

  /// Writes this look into RenderSettings::Current().
  void Apply() const;
  /// The look that holds now, or nullptr (default settings).
  static const SceneLook* Holding();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
