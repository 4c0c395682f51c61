#pragma once
/// Aabb: an axis-aligned box in world units, given by its min and max corners.

#include <glm/glm.hpp>

namespace engine {

struct Aabb {
  glm::vec3 min{0.f};  ///< lowest corner, world units
  glm::vec3 max{0.f};  ///< highest corner, world units

  /// The box around `center` reaching `extents` (half sizes) along each axis.
  static Aabb FromCenterExtents(const glm::vec3& center, const glm::vec3& extents) {
    return {center - extents, center + extents};
  }

  glm::vec3 Center() const { return (min + max) * 0.5f; }
  /// Half sizes.
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
  glm::vec3 Size() const { return max - min; }

  /// True when the boxes share volume; boxes that only touch do not overlap.
  bool Overlaps(const Aabb& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y &&
           min.z < o.max.z && o.min.z < max.z;
  }
  /// True when the boxes overlap or touch.
  bool OverlapsOrTouches(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
           p.z <= max.z;
  }
  Aabb Translated(const glm::vec3& d) const { return {min + d, max + d}; }
  Aabb Expanded(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
};

}  // namespace engine
