#pragma once
/// Light: the directional light (the sun) of the scene. It shines along its object's +z
/// (forward); rotating the object aims it. The renderer uses the first active, enabled light
/// (Main) and the ambient colour of RenderSettings; with no light, surfaces get ambient only.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeDescriptor;

class Light : public Component {
 public:
  const char* TypeName() const override { return "Light"; }
  /// Declares the fields content files set (engine/graphics/GraphicsContent.cpp).
  static void Describe(TypeDescriptor<Light>& d);

  glm::vec3 color{1.f, 0.97f, 0.92f};  ///< red, green, blue, 0..1 (a warm white)
  float intensity = 1.f;               ///< multiplies the colour

  /// World direction the light travels (its object's forward), unit length.
  glm::vec3 Direction() const;
  /// The light the renderer uses: the first one enabled on an active object.
  static Light* Main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
