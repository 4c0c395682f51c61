#include "engine/physics/BoxCollider.h"

namespace engine {

WorldShape BoxCollider::ShapeFor(const WorldPose& pose) const {
  WorldShape s;
  s.kind = ColliderShape::Box;
  s.center = pose.TransformPoint(center.Get());
  const glm::vec3 half = glm::abs(pose.scale * size.Get()) * 0.5f;
  // Most track pieces are not rotated: their extents are the half sizes.
  if (pose.rotation == glm::quat(1.f, 0.f, 0.f, 0.f)) {
    s.box = Aabb::FromCenterExtents(s.center, half);
    return s;
  }
  // Extents of the rotated box along each world axis: |R| * half.
  const glm::mat3 r = glm::mat3_cast(pose.rotation);
  const glm::vec3 extents =
      glm::abs(r[0]) * half.x + glm::abs(r[1]) * half.y + glm::abs(r[2]) * half.z;
  s.box = Aabb::FromCenterExtents(s.center, extents);
  return s;
}

}  // namespace engine
