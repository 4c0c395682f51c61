#pragma once
/// Camera: a perspective view from its object's transform, looking along +z with +y up.
/// The renderer draws the main camera; the interface uses it to project world points.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
 public:
  const char* TypeName() const override { return "Camera"; }

  float fieldOfView = 60.f;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;  ///< world units

  /// The first active, enabled camera tagged "MainCamera", else the first active camera.
  static Camera* Main();

  /// World to view: right-handed view space with the camera looking down -z, world +x of
  /// the camera's right shown to the right of the screen.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  /// World point to screen pixels (origin bottom-left, z = distance along the view).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, float screenWidth, float screenHeight) const;
};

}  // namespace engine
