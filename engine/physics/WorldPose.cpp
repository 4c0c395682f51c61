#include "engine/physics/WorldPose.h"

#include "engine/core/Transform.h"

namespace engine {

WorldPose ComposePose(const WorldPose& parent, const Transform& child) {
  return {parent.position + parent.rotation * (parent.scale * child.LocalPosition()),
          parent.rotation * child.LocalRotation(), parent.scale * child.LocalScale()};
}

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
