#include "engine/physics/WorldPose.h"

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Most nodes of a track (the map, its groups, the pieces) are neither rotated nor scaled: for
// them a step of the walk is an addition. The result is bit for bit the one of the full
// formula (rotating by the identity and scaling by 1 change nothing), only cheaper.
bool IsPlain(const Transform& t) {
  return t.LocalRotation() == glm::quat(1.f, 0.f, 0.f, 0.f) && t.LocalScale() == glm::vec3(1.f);
}

}  // namespace

WorldPose ComposePose(const WorldPose& parent, const Transform& child) {
  return {parent.position + parent.rotation * (parent.scale * child.LocalPosition()),
          parent.rotation * child.LocalRotation(), parent.scale * child.LocalScale()};
}

WorldPose WorldPoseOf(const Transform& transform) {
  WorldPose pose{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
  for (const Transform* up = transform.Parent(); up != nullptr; up = up->Parent()) {
    if (IsPlain(*up)) {
      pose.position = up->LocalPosition() + pose.position;
      continue;
    }
    pose.position = up->LocalPosition() + up->LocalRotation() * (up->LocalScale() * pose.position);
    pose.rotation = up->LocalRotation() * pose.rotation;
    pose.scale = up->LocalScale() * pose.scale;
  }
  return pose;
}

}  // namespace engine
