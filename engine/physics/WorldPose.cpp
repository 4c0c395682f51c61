#include "engine/physics/WorldPose.h"

#include "engine/core/Transform.h"

namespace engine {

WorldPose WorldPoseOf(const Transform& transform) {
  WorldPose pose{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
  for (const Transform* up = transform.Parent(); up != nullptr; up = up->Parent()) {
    pose.position = up->LocalPosition() + up->LocalRotation() * (up->LocalScale() * pose.position);
    pose.rotation = up->LocalRotation() * pose.rotation;
    pose.scale = up->LocalScale() * pose.scale;
  }
  return pose;
}

}  // namespace engine
