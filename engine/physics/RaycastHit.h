#pragma once
/// RaycastHit: what Physics::Raycast found.

#include <glm/glm.hpp>

namespace engine {

class Collider;

struct RaycastHit {
  /// The collider hit; valid until the end of the frame (hold a Ref to keep it).
  Collider* collider = nullptr;
  glm::vec3 point{0.f};   ///< world point where the ray entered the collider
  glm::vec3 normal{0.f};  ///< world surface normal at that point
  float distance = 0.f;   ///< world units from the ray's origin
};

}  // namespace engine
