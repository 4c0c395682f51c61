/*
 * Sums forces and torques until a physics step, in separate buckets by whether mass and step
 * length still have to be applied. The first one pending notifies the world the body has joined.
 * Enabling registers the body with the current world, if there is one; disabling unregisters it.
 */
#include "engine/physics/Rigidbody.h"

#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

namespace engine {

void Rigidbody::Pending::Add(const glm::vec3& v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      perMassRate += v;
      break;
    case ForceMode::Acceleration:
      rate += v;
      break;
    case ForceMode::Impulse:
      perMassInstant += v;
      break;
    case ForceMode::VelocityChange:
      instant += v;
      break;
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  linear_.Add(force, mode);
  MarkForcesPending();
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  angular_.Add(torque, mode);
  MarkForcesPending();
}

void Rigidbody::MarkForcesPending() {
  // The world is told once per step: a still kinematic body is otherwise not looked at.
  if (!forcesPending_ && world_ != nullptr) world_->NoteForces(this);
  forcesPending_ = true;
}

void Rigidbody::OnEnable() {
  // Negated so that a NaN mass warns too; `mass` keeps its value, and SimulatedMass supplies the
  // 1.
  if (!(mass > 0.f))
    Log::Warning("Physics: [" + Name() + "] Rigidbody mass " + std::to_string(mass) +
                 " is not positive, using 1");
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(this);
}

void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->Unregister(this);
}

}  // namespace engine
