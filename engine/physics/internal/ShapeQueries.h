#pragma once
/// ShapeQueries: the geometric tests the physics runs on shapes placed in the world: overlap,
/// contact (normal, separation, point) and ray casts. Internal to the physics module.

#include <glm/glm.hpp>

#include "engine/physics/WorldShape.h"

namespace engine {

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
