#pragma once
/// Rigidbody: makes its object's colliders (and those of children without a body of their
/// own) move under the physics. A dynamic body falls with gravity, takes forces and is pushed
/// by contacts; a kinematic body is moved only by code (its transform) and pushes dynamic
/// bodies as if it were immovable. Velocities are in world space.
///
/// The body's transform may also be moved by code or by a moving parent between steps (the
/// runner carries its stack that way): the physics starts every step from where the transform
/// is, and writes back only what the simulation changed.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/ShapeValue.h"

namespace engine {

class PhysicsWorld;
template <class T>
class TypeDescriptor;

class Rigidbody : public Component {
 public:
  const char* TypeName() const override { return "Rigidbody"; }

  float mass = 1.f;           ///< kg; a value that is not positive simulates as 1
  float drag = 0.f;           ///< linear damping, 1/s
  float angularDrag = 0.05f;  ///< angular damping, 1/s
  bool useGravity = true;
  /// Moved only by code; immovable for contacts, not affected by forces or gravity. Its
  /// writes are counted (ShapeValue): the physics looks at a still kinematic body only when
  /// its transforms change, forces are given to it or this flag is written.
  ShapeValue<bool> isKinematic{false};

 private:
  // Some force or torque waits for the next step. NOTE: beside isKinematic: the step reads
  // both of every body, and a kinematic body with nothing pending is not written.
  bool forcesPending_ = false;

 public:
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  glm::vec3 velocity{0.f};         ///< world units/s
  glm::vec3 angularVelocity{0.f};  ///< radians/s about world axes

  /// Declares the fields content files set (PhysicsContent.cpp).
  static void Describe(TypeDescriptor<Rigidbody>& d);

  /// Applies `force` at the centre at the next physics step, as `mode` says.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// Applies `torque` (world axes; N·m for Force) at the next physics step, as `mode` says.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  /// True when every flag of `flags` is set in `constraints`.
  bool IsFrozen(RigidbodyConstraints flags) const { return HasAll(constraints, flags); }
  /// The mass the simulation uses, kg.
  float SimulatedMass() const { return mass > 0.f ? mass : 1.f; }
  /// True while the body rests asleep: it came out of a step exactly as it went in, nothing
  /// dynamic near it, and the physics leaves it out of the steps until something could move
  /// it (a write of its velocity, a force, a change of its transform or of its settings, a
  /// collider changing or moving near it). Its results are the same as if it never slept.
  bool IsSleeping() const { return sleep_.asleep; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void MarkForcesPending();

  // Forces and impulses waiting for the next step, sorted by how they apply.
  struct Pending {
    glm::vec3 perMassRate{0.f};     // Force: divided by mass, times the step
    glm::vec3 rate{0.f};            // Acceleration: times the step
    glm::vec3 perMassInstant{0.f};  // Impulse: divided by mass
    glm::vec3 instant{0.f};         // VelocityChange
    void Add(const glm::vec3& v, ForceMode mode);
    void Clear() { *this = Pending{}; }
  };
  Pending linear_;
  Pending angular_;
  // What the body fell asleep with: any of it written since wakes it.
  struct Sleep {
    bool asleep = false;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float mass = 0.f;
    float drag = 0.f;
    float angularDrag = 0.f;
    glm::vec3 velocity{0.f};
    glm::vec3 angularVelocity{0.f};
    uint64_t clock = 0;  // the transform clock at the start of its last step awake
    uint8_t quiet = 0;   // steps in a row it came out of as it went in, nothing moving it
    Aabb reach;          // what a change must touch to wake it: beyond its colliders' reach
  };
  Sleep sleep_;
  PhysicsWorld* world_ = nullptr;  // the world it joined, while registered
};

}  // namespace engine
