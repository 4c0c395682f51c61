#pragma once
/// OrientedBoxContact: how two boxes meet when at least one of them is turned off the world
/// axes: the separating-axis test over the 15 axes of the pair, then the points of the face
/// contact (the incident face clipped by the reference face) or of the edge contact. Internal
/// to the physics module.

#include "engine/physics/WorldShape.h"
#include "engine/physics/internal/ContactManifold.h"

namespace engine {

/// Finds how boxes `a` and `b` meet when they are closer than `margin` (or overlap): the axis
/// of least penetration (or of the widest gap), faces preferred to edges on near ties, with up
/// to four points closer than `margin`. False when they are farther apart.
bool OrientedBoxContact(const WorldShape& a, const WorldShape& b, float margin,
                        ContactManifold& out);

}  // namespace engine
