/*
 * Keeps each transform's pose as local position, rotation and scale, and works out world values on
 * demand by walking the parent chain, so nothing is cached or pushed down to children. Setters
 * that take world values convert them through the parent first, then stamp the change from one
 * shared clock. Re-parenting moves the node between sibling lists, carries its watch counts to the
 * new ancestors and, last of all, runs the activation hooks.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.f);
  // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330. A tiny negative can
  // round up to exactly 360, which the next test folds to 0.
  if (d < 0.f) d += 360.f;
  // Values a hair under 360 read as 0, so snapped angles compare cleanly.
  if (d >= 360.f - 1e-4f) d = 0.f;
  return d;
}

// glm::angleAxis about a unit axis. A turn of +0 is the identity, exactly what angleAxis
// answers (cos 0 = 1, sin 0 = +0), without the sine and cosine: most Euler angles set in a
// frame (spinning items) turn about one axis only.
glm::quat AxisTurn(float radians, const glm::vec3& axis) {
  if (std::bit_cast<uint32_t>(radians) == 0u) return glm::quat(1.f, 0.f, 0.f, 0.f);
  return glm::angleAxis(radians, axis);
}

// The change clock. Relaxed: the stamps only need to count up; each engine's objects are
// touched by one thread.
std::atomic<uint64_t> gTransformClock{0};

}  // namespace

uint64_t Transform::NextChangeStamp() {
  // fetch_add answers the old value, so the + 1 makes the stamp equal the clock just after the
  // change. A pose cached at clock 7 is thus outdated by stamp 8.
  return gTransformClock.fetch_add(1, std::memory_order_relaxed) + 1;
}

Transform::~Transform() {
  // A listed transform always has its watch set, and it must leave the list before its memory
  // goes.
  if (listed_) std::erase(watch_->changed_, this);
}

void Transform::ListChanged() {
  listed_ = true;
  watch_->changed_.push_back(this);
}

void Transform::SetParentPointer(Transform* parent) {
  // The count covers the whole subtree, so ancestors lose or gain all of it at once. Ancestors
  // common to both chains end with their old count; the second loop also restores a watch pointer
  // the first one cleared.
  if (watchedBelow_ != 0) {
    for (Transform* up = parent_; up != nullptr; up = up->parent_) {
      up->watchedBelow_ -= watchedBelow_;
      if (up->watchedBelow_ == 0 && !up->listed_) up->watch_ = nullptr;
    }
    for (Transform* up = parent; up != nullptr; up = up->parent_) {
      up->watchedBelow_ += watchedBelow_;
      up->watch_ = watch_;
    }
  }
  parent_ = parent;
}

uint64_t Transform::TransformClock() {
  return gTransformClock.load(std::memory_order_relaxed);
}

uint64_t Transform::WorldChangeStamp() const {
  // A parent's change does not stamp its children, hence the walk: own stamp 5 under a parent
  // stamped 9 gives 9.
  uint64_t stamp = changeStamp_;
  for (const Transform* up = parent_; up != nullptr; up = up->parent_)
    stamp = std::max(stamp, up->changeStamp_);
  return stamp;
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = AxisTurn(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = AxisTurn(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = AxisTurn(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first on a vector, which gives the order z, x, y.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; the rotation is Ry * Rx * Rz.
  float m12 = m[2][1];
  // Rounding can push the sine slightly past 1, where asin would answer NaN.
  float sx = std::clamp(-m12, -1.f, 1.f);
  float x = std::asin(sx);
  float y;
  float z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same line and only their combination
    // can be recovered. It all goes to y: (90, 50, 20) reads back as (90, 30, 0), the same
    // rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::ResolveEuler() const {
  // Runs inside a const read and takes no stamp, because SetLocalEulerAngles already took one when
  // the angles were set.
  localRotation_ = EulerToQuat(pendingEuler_);
  eulerPending_ = false;
}

glm::vec3 Transform::LocalEulerAngles() const {
  return QuatToEuler(LocalRotation());
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  pendingEuler_ = degrees;
  eulerPending_ = true;
  Touch();
}

glm::mat4 Transform::LocalToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                    glm::mat4_cast(LocalRotation()) * glm::scale(glm::mat4(1.f), localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

glm::vec3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

glm::quat Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * LocalRotation() : LocalRotation();
}

void Transform::SetRotation(const glm::quat& q) {
  glm::quat n = glm::normalize(q);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * n) : n;
  // Angles still pending would otherwise replace this rotation at the next read.
  eulerPending_ = false;
  Touch();
}

glm::vec3 Transform::EulerAngles() const {
  return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  // An axis this short has no usable direction to normalize, so the call changes nothing.
  if (glm::length(axis) < 1e-6f) return;
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::Rotate(const glm::vec3& degrees) {
  localRotation_ = glm::normalize(LocalRotation() * EulerToQuat(degrees));
  Touch();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  glm::vec3 p = localPosition_ + LocalRotation() * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  // Undoes the outermost ancestor first, then each level down to this one. An axis with scale 0
  // cannot be inverted and answers 0.
  glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  glm::vec3 unrotated = glm::inverse(LocalRotation()) * (p - localPosition_);
  glm::vec3 s = localScale_;
  return {s.x != 0.f ? unrotated.x / s.x : 0.f, s.y != 0.f ? unrotated.y / s.y : 0.f,
          s.z != 0.f ? unrotated.z / s.z : 0.f};
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
  return Rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

std::vector<Transform*>& Transform::Siblings() {
  return parent_ ? parent_->children_ : GetGameObject()->GetWorld().roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert(parent != this && (parent == nullptr || !parent->IsChildOf(this)) &&
         "SetParent would make a cycle: a transform cannot be parented under itself");
  // The world pose has to be read while the old parent is still in place.
  glm::vec3 pos = Position();
  glm::quat rot = Rotation();
  glm::vec3 scale = LossyScale();
  // Siblings() follows parent_, so the removal must come before the pointer changes and the
  // insertion after it.
  std::erase(Siblings(), this);
  SetParentPointer(parent);
  Touch();
  Siblings().push_back(this);
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.f);
    // World scale 2 under a parent of scale 4 becomes local 0.5; on an axis where the parent's
    // scale is 0, the world scale is kept as the local one.
    localScale_ = {ps.x != 0.f ? scale.x / ps.x : scale.x, ps.y != 0.f ? scale.y / ps.y : scale.y,
                   ps.z != 0.f ? scale.z / ps.z : scale.z};
    Touch();
  }
  GameObject* go = GetGameObject();
  bool was = go->ActiveInHierarchy();
  // Done last, so the hooks meet the finished hierarchy and pose; they run only if the new
  // ancestors flipped the active state.
  go->RefreshActiveInHierarchy();
  if (was != go->ActiveInHierarchy()) {
    if (go->ActiveInHierarchy())
      go->GetWorld().OnActivated(go);
    else
      go->GetWorld().OnDeactivated(go);
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* node = this;
  size_t start = 0;
  while (node != nullptr && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    // The first child with a matching name wins and there is no backtracking: if only a second "a"
    // holds "b", "a/b" finds nothing.
    for (Transform* child : node->children_)
      if (child->GetGameObject()->Name() == part) {
        next = child;
        break;
      }
    node = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(node);
}

int Transform::GetSiblingIndex() const {
  auto& siblings = const_cast<Transform*>(this)->Siblings();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  std::erase(siblings, this);
  // The index counts positions with this transform already removed: moving a to 2 in [a, b, c]
  // gives [b, c, a]. No stamp is taken, since order does not affect the pose.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(Siblings().size()));
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

// A transform counts as a child of itself, and a null `other` gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace engine
