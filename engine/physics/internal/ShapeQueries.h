#pragma once
/// ShapeQueries: the geometric tests the physics runs on shapes placed in the world: overlap,
/// contact (normal, separation, point) and ray casts. Internal to the physics module.

#include <glm/glm.hpp>

#include "engine/physics/WorldShape.h"
#include "engine/physics/internal/ContactManifold.h"

namespace engine {

/// True when the shapes share volume (touching does not count). These tests and the ray cast
/// take an oriented box as the box that bounds it (WorldShape.h).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
/// True when the shape shares volume with the box.
bool ShapeOverlapsBox(const WorldShape& shape, const Aabb& box);
/// True when the shape shares volume with the sphere.
bool ShapeOverlapsSphere(const WorldShape& shape, const glm::vec3& center, float radius);

/// Finds how `a` and `b` meet when they are closer than `margin` (or overlap). Boxes neither
/// of which is oriented: one point, by the axis of least penetration (or the one axis they are
/// apart on; apart on two axes is no contact). Boxes either of which is oriented: up to four
/// points (OrientedBoxContact.h). Spheres: one point along the line between the closest
/// points, an oriented box's included. False when they are farther apart.
bool FindContact(const WorldShape& a, const WorldShape& b, float margin, ContactManifold& out);

/// Casts a ray from `origin` along the unit `direction`; a shape that contains the origin is
/// not hit. Writes the entry distance and surface normal.
bool RaycastShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, float& distance, glm::vec3& normal);

}  // namespace engine
