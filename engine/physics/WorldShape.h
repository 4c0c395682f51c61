#pragma once
/// WorldShape: a collider's shape placed in the world for one step (a box, or a sphere with
/// its bounding box), as Collider::ShapeFor gives it. The geometric tests on shapes are
/// internal to the physics module (internal/ShapeQueries.h).
///
/// A box turned off the world axes (not a quarter turn) is `oriented`: solid contacts use the
/// box itself, its rotation and half sizes; trigger overlaps, overlap queries and ray casts use
/// the axis-aligned box that bounds it (`box`). A box turned by quarter turns only is its own
/// bounding box, and is not oriented.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Aabb.h"

namespace engine {

/// The kinds of collider shapes.
enum class ColliderShape { Box, Sphere };

struct WorldShape {
  ColliderShape kind = ColliderShape::Box;
  bool oriented = false;  ///< a box turned off the world axes (see above)
  Aabb box;               ///< the box itself, its bounds when oriented, or the sphere's bounds
  glm::vec3 center{0.f};  ///< box or sphere centre, world units
  float radius = 0.f;     ///< sphere radius, world units
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};  ///< an oriented box's world rotation
  glm::vec3 half{0.f};                     ///< an oriented box's half sizes along its own axes

  WorldShape Translated(const glm::vec3& d) const {
    WorldShape s = *this;
    s.box = box.Translated(d);
    s.center += d;
    return s;
  }
};

/// A collider's own shape values besides its transform: the centre and the size (a sphere's
/// radius in size.x). The physics compares them with last step's to keep a shape it placed.
struct ShapeInputs {
  glm::vec3 center{0.f};  ///< local units
  glm::vec3 size{0.f};    ///< local units
  bool operator==(const ShapeInputs&) const = default;
};

}  // namespace engine
