#pragma once
/// WorldShape: a collider's shape placed in the world for one step (a box, or a sphere with
/// its bounding box), and the geometric tests the physics runs on shapes: overlap, contact
/// (normal, separation, point) and ray casts.
///
/// Boxes are axis aligned: a rotated box collider is represented by the box that bounds it.
/// Internal to the physics module.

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

/// A possible contact between two shapes.
struct ContactGeometry {
  glm::vec3 normal{0.f, 1.f, 0.f};  ///< unit, pointing from the first shape to the second
  float separation = 0.f;           ///< distance along the normal; negative when they overlap
  glm::vec3 point{0.f};             ///< world point between them where they meet
};

/// True when the shapes share volume (touching does not count).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
/// True when the shape shares volume with the box.
bool ShapeOverlapsBox(const WorldShape& shape, const Aabb& box);
/// True when the shape shares volume with the sphere.
bool ShapeOverlapsSphere(const WorldShape& shape, const glm::vec3& center, float radius);

/// Finds how `a` and `b` meet when they are closer than `margin` (or overlap): boxes by the
/// axis of least penetration (or the one axis they are apart on), spheres along the line
/// between the closest points. False when they are farther apart (or apart on two axes).
bool FindContact(const WorldShape& a, const WorldShape& b, float margin, ContactGeometry& out);

/// Casts a ray from `origin` along the unit `direction`; a shape that contains the origin is
/// not hit. Writes the entry distance and surface normal.
bool RaycastShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, float& distance, glm::vec3& normal);

}  // namespace engine
