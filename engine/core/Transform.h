#pragma once
/// Transform: position, rotation and scale of a game object, and its place in the
/// hierarchy (parent, children in sibling order). Every game object has exactly one.
/// Angles are degrees; Euler angles apply z, then x, then y (yaw last), each in [0, 360).
///
/// Change stamps: every change of a transform's local values or of its parent takes a fresh
/// value of one process-wide clock that only counts up (TransformClock). A cache of a world
/// pose (the physics keeps its colliders' shapes between steps) records the clock when it
/// read the pose; the pose is still the same while WorldChangeStamp(), the latest stamp of
/// the transform and its ancestors, is not later than that.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/TransformWatch.h"

namespace engine {

class Transform : public Component {
 public:
  static constexpr ComponentRole kRole = ComponentRole::Transform;
  using RoleClass = Transform;
  Transform() : changeStamp_(NextChangeStamp()) { AddRole(kRole); }
  ~Transform() override;
  const char* TypeName() const override { return "Transform"; }

  // Local values, relative to the parent.
  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
  }
  const glm::quat& LocalRotation() const {
    if (eulerPending_) ResolveEuler();
    return localRotation_;
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    eulerPending_ = false;
    Touch();
  }
  glm::vec3 LocalEulerAngles() const;
  /// The rotation is EulerToQuat(degrees), worked out when it is first read: a spinning
  /// item's angles are set every frame, and a headless run never reads most of them.
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
  }

  // World values.
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  /// World scale, ignoring skew from rotated parents.
  glm::vec3 LossyScale() const;

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  /// Moves by `delta` in world space.
  void Translate(const glm::vec3& delta) { SetPosition(Position() + delta); }
  /// Rotates about a world `point` and world `axis` by `degrees` (position and rotation).
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  /// Rotates by Euler `degrees` in local space.
  void Rotate(const glm::vec3& degrees);

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  /// Local-to-world matrix.
  glm::mat4 LocalToWorld() const;

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world position/rotation/scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  /// Direct child by name, or a path "a/b/c" below this transform; nullptr if none.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  Transform* Root();
  bool IsChildOf(const Transform* other) const;

  // Change stamps.
  /// The clock value of the last change of the local values or the parent of this transform.
  uint64_t ChangeStamp() const { return changeStamp_; }
  /// The latest ChangeStamp of this transform and its ancestors: the world pose is the same
  /// as at any clock value not earlier than this.
  uint64_t WorldChangeStamp() const;
  /// The clock now: the stamp of the latest change of any transform.
  static uint64_t TransformClock();

 private:
  friend class World;
  friend class GameObject;
  friend class TransformWatch;
  std::vector<Transform*>& Siblings();
  void Touch() {
    changeStamp_ = NextChangeStamp();
    if (watch_ != nullptr && !listed_) ListChanged();
  }
  static uint64_t NextChangeStamp();
  /// Turns the Euler angles SetLocalEulerAngles kept into the local rotation.
  void ResolveEuler() const;
  /// Puts this transform on its watch's list of changed ones.
  void ListChanged();
  /// Sets the parent pointer, moving the watch marks at or below this transform from the
  /// old parent's chain to the new one's.
  void SetParentPointer(Transform* parent);

  glm::vec3 localPosition_{0.f};
  // While eulerPending_, the local rotation is EulerToQuat(pendingEuler_), not yet computed.
  mutable glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  uint64_t changeStamp_;  // beside parent_: the physics reads both every step
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // TransformWatch: the watch while some mark lies at or below (else nullptr), the marks at
  // or below and on this transform itself, and whether it is on the watch's list now.
  TransformWatch* watch_ = nullptr;
  uint32_t watchedBelow_ = 0;
  uint16_t ownMarks_ = 0;
  bool listed_ = false;
  mutable bool eulerPending_ = false;
  glm::vec3 pendingEuler_{0.f};
};

/// Rotation from Euler degrees (z, then x, then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Euler degrees in [0, 360) of a rotation (the inverse of EulerToQuat).
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine

// Hierarchy walks of GameObject, defined here where Transform is complete.

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->Children())
    if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->Children())
    for (T* t : child->GetGameObject()->GetComponentsInChildren<T>(includeInactive))
      out.push_back(t);
  return out;
}

}  // namespace engine
