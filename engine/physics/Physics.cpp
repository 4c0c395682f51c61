/*
 * Forwards each static call to the physics world that is current at that moment and keeps no state
 * of its own. The world is looked up afresh on every call, so settings live and die with it, and
 * each function has its own answer for when there is none.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

glm::vec3 Physics::Gravity() {
  const PhysicsWorld* w = PhysicsWorld::Current();
  return w != nullptr ? w->Gravity() : PhysicsWorld::kDefaultGravity;
}

void Physics::SetGravity(const glm::vec3& gravity) {
  // Without a world the value is dropped, not kept for a later one; Gravity() goes on returning
  // the default.
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->LayerMatrix().SetIgnore(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  const PhysicsWorld* w = PhysicsWorld::Current();
  // False without a world, which matches a matrix where every pair meets.
  return w != nullptr && w->LayerMatrix().Ignored(a, b);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           int layerMask, bool hitTriggers) {
  std::vector<Collider*> out;
  if (const PhysicsWorld* w = PhysicsWorld::Current())
    w->OverlapBox(center, halfExtents, layerMask, hitTriggers, out);
  return out;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              bool hitTriggers) {
  std::vector<Collider*> out;
  if (const PhysicsWorld* w = PhysicsWorld::Current())
    w->OverlapSphere(center, radius, layerMask, hitTriggers, out);
  return out;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, bool hitTriggers) {
  const PhysicsWorld* w = PhysicsWorld::Current();
  // The world writes `hit` only when it finds a collider, so after false it still holds whatever
  // the caller had in it.
  return w != nullptr && w->Raycast(origin, direction, maxDistance, layerMask, hitTriggers, hit);
}

}  // namespace engine
