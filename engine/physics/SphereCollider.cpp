/*
 * Places a sphere and its bounding box in the world from its object's pose.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

WorldShape SphereCollider::ShapeFor(const WorldPose& pose) const {
  WorldShape s;
  s.kind = ColliderShape::Sphere;
  s.center = pose.TransformPoint(center.Get());
  const glm::vec3 scale = glm::abs(pose.scale);
  // Radius -0.5 under scale (1, -3, 2) gives 0.5 * 3 = 1.5.
  s.radius = std::abs(radius.Get()) * std::max({scale.x, scale.y, scale.z});
  s.box = Aabb::FromCenterExtents(s.center, glm::vec3(s.radius));
  return s;
}

}  // namespace engine
