#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {
namespace {

// True when every axis of `r` lies along a world axis (quarter turns only, up to rounding: the
// map's pieces turned by 90 degrees): the box is then its own bounding box.
bool QuarterTurns(const glm::mat3& r) {
  constexpr float kAlong = 1.f - 1e-6f;
  for (int k = 0; k < 3; ++k)
    if (std::abs(r[k].x) < kAlong && std::abs(r[k].y) < kAlong && std::abs(r[k].z) < kAlong)
      return false;
  return true;
}

}  // namespace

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
  if (!QuarterTurns(r)) {
    s.oriented = true;
    s.rotation = glm::normalize(pose.rotation);
    s.half = half;
  }
  return s;
}

}  // namespace engine
