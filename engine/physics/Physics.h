#pragma once
/// Physics: the static facade over the current engine's physics world: gravity, the layer
/// collision matrix and queries. With no physics world, queries find nothing.

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
 public:
  /// Gravity, world units/s²; (0, -9.81, 0) unless set.
  static glm::vec3 Gravity();
  static void SetGravity(const glm::vec3& gravity);

  /// Makes layers `a` and `b` (0..31) ignore each other, or meet again: no contacts, no
  /// trigger events between them (pairs already touching get their exit at the next step).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  /// Colliders sharing volume with the axis-aligned box (centre, half sizes; world units) on a
  /// layer of `layerMask`, in creation order. Triggers count unless `hitTriggers` is false.
  static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           int layerMask = kAllLayers, bool hitTriggers = true);
  /// Colliders sharing volume with the sphere (centre, radius; world units), as OverlapBox.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                              int layerMask = kAllLayers, bool hitTriggers = true);
  /// The nearest collider along the ray within `maxDistance` world units on a layer of
  /// `layerMask`; a collider that contains the origin is not hit. False when nothing is hit.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = kAllLayers, bool hitTriggers = true);
};

}  // namespace engine
