#pragma once
/// WorldPose: a transform's world position, rotation and (lossy) scale, found in one walk up
/// the hierarchy. The physics reads every collider's pose once per step through this.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Transform;

struct WorldPose {
  glm::vec3 position{0.f};                 ///< world units
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};  ///< world rotation
  glm::vec3 scale{1.f};                    ///< world scale, ignoring skew from rotated parents

  /// A point given in the transform's local space, in world space.
  glm::vec3 TransformPoint(const glm::vec3& local) const {
    // Neither rotated nor scaled (most of a track): the same bits as the full formula.
    if (rotation == glm::quat(1.f, 0.f, 0.f, 0.f) && scale == glm::vec3(1.f))
      return position + local;
    return position + rotation * (scale * local);
  }
};

/// The world pose of `transform`, the same values Transform::Position, Rotation and
/// LossyScale give.
WorldPose WorldPoseOf(const Transform& transform);

/// The world pose of `child` from its parent's world pose: one step down the hierarchy.
/// The same as WorldPoseOf(child) up to rounding (exactly the same for a child of a root).
WorldPose ComposePose(const WorldPose& parent, const Transform& child);

}  // namespace engine
