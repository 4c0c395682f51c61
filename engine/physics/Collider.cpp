/*
 * Ties a collider to its body, found by walking up the parents, and to the physics world, and
 * caches its world box between changes.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const {
  // A disabled body is passed over and the climb goes on, so a parent's enabled one can take its
  // place.
  for (Transform* t = GetTransform(); t != nullptr; t = t->Parent())
    for (const auto& c : t->GetGameObject()->Components())
      if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body != nullptr && body->Enabled())
        return body;
  return nullptr;
}

Aabb Collider::Bounds() const {
  const Transform& t = *GetTransform();
  const ShapeInputs inputs = Inputs();
  // A transform stamped 7 against a box kept at clock 9 has not changed since, so the box still
  // holds.
  if (boundsKnown_ && inputs == boundsInputs_ && t.WorldChangeStamp() <= boundsAt_) return bounds_;
  boundsAt_ = Transform::TransformClock();
  bounds_ = ShapeFor(WorldPoseOf(t)).box;
  boundsInputs_ = inputs;
  boundsKnown_ = true;
  return bounds_;
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(this);
}

void Collider::OnDisable() {
  // Leaves the world it joined, whatever Current() returns by now; null if there was none to join.
  if (world_ != nullptr) world_->Unregister(this);
}

}  // namespace engine
