#pragma once
/// WorldShape: a collider's shape placed in the world for one step (a box, or a sphere with
/// its bounding box), as Collider::ShapeFor gives it. The geometric tests on shapes are
/// internal to the physics module (internal/ShapeQueries.h).
///
/// Boxes are axis aligned: a rotated box collider is represented by the box that bounds it.

#include <glm/glm.hpp>

#include "engine/physics/Aabb.h"

namespace engine {

/// The kinds of collider shapes.
enum class ColliderShape { Box, Sphere };

struct WorldShape {
  ColliderShape kind = ColliderShape::Box;
  Aabb box;               ///< the box itself, or the bounds of the sphere
  glm::vec3 center{0.f};  ///< sphere centre, world units
  float radius = 0.f;     ///< sphere radius, world units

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
