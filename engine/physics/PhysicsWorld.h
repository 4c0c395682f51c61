#pragma once
/// PhysicsWorld: the engine system that simulates the registered bodies and colliders in
/// fixed steps and reports trigger overlaps. One per engine (RegisterDefaultSystems adds it);
/// game code normally uses the static facade Physics.
///
/// What it offers: gravity, a layer collision matrix, solid contacts between boxes and
/// spheres (bounding boxes for rotated boxes), trigger events after every step, and overlap
/// and ray queries. The simulation is deterministic: the same scene and inputs give the same
/// result bit for bit (no unordered containers, no clocks).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/System.h"
#include "engine/physics/ContactSolverSettings.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class BroadPhase;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
class TransformWatch;
class TriggerTracker;
struct ParentPose;
struct WorldPose;
struct StepState;

class PhysicsWorld : public System {
 public:
  /// Default gravity, world units/s².
  static constexpr glm::vec3 kDefaultGravity{0.f, -9.81f, 0.f};
  /// Default friction coefficient of solid contacts.
  static constexpr float kDefaultFriction = 0.4f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics world of the current engine, or nullptr.
  static PhysicsWorld* Current();

  const glm::vec3& Gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& gravity) { gravity_ = gravity; }
  float Friction() const { return friction_; }
  void SetFriction(float friction) { friction_ = friction < 0.f ? 0.f : friction; }
  LayerCollisionMatrix& LayerMatrix() { return layers_; }
  const LayerCollisionMatrix& LayerMatrix() const { return layers_; }
  ContactSolverSettings& SolverSettings() { return solverSettings_; }

  /// One step of `dt` seconds, then its trigger events.
  void FixedStep(float dt) override;

  /// Colliders whose shape shares volume with the box (centre and half sizes, world units),
  /// on a layer of `layerMask`, in creation order. Reads the transforms as they are now.
  void OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, int layerMask,
                  bool hitTriggers, std::vector<Collider*>& out) const;
  /// Colliders whose shape shares volume with the sphere, as OverlapBox.
  void OverlapSphere(const glm::vec3& center, float radius, int layerMask, bool hitTriggers,
                     std::vector<Collider*>& out) const;
  /// The first collider along the ray (a collider that contains the origin is not hit).
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               int layerMask, bool hitTriggers, RaycastHit& hit) const;

  // Called by colliders and bodies from their OnEnable and OnDisable.
  void Register(Collider* collider);
  void Unregister(Collider* collider);
  void Register(Rigidbody* body);
  void Unregister(Rigidbody* body);
  /// Called by a registered body given its first force or torque since the last step.
  void NoteForces(Rigidbody* body);

  /// Colliders taking part now.
  int ColliderCount() const { return colliderCount_; }
  /// Bodies taking part now.
  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  /// Those bodies, by creation id.
  const std::vector<Rigidbody*>& Bodies() const { return bodies_; }
  /// Solid contacts solved in the last step.
  int ContactCount() const;
  /// Trigger pairs touching after the last step.
  int TouchingTriggerCount() const;

 private:
  void SyncBodies(float dt);
  /// Takes what changed since the last step: the colliders and bodies under changed
  /// transforms, the bodies given forces, whether counted values were written.
  void FindChanged();
  /// The bodies the step looks at when not all: those not kept last step, the sleepers,
  /// those under a changed transform and those given forces; ascending.
  void ChooseBodies();
  /// One body's step entry (dynamic: its velocity with gravity and forces added).
  void SyncBody(size_t index, float dt, bool wakeAll);
  /// The world's settings that a resting body's result depends on changed since the last
  /// step (or sleeping is off): every sleeper wakes.
  bool SettingsChanged();
  /// Nothing written to the body since it fell asleep (forces, velocities, settings,
  /// transforms) says it must wake.
  static bool StillAsleep(const Rigidbody& rb);
  /// Wakes the sleepers that this step's changed colliders reach, before anything is solved.
  void WakeNearChanges(float dt);
  void Wake(size_t index, float dt);
  /// Puts to sleep the dynamic bodies that came out of this step as they went in.
  void FallAsleep(float dt);
  void SyncColliders(float dt);
  /// One collider's proxy: kept if nothing it was placed from changed, else placed again.
  void SyncCollider(size_t slot, float dt, bool anyBody);
  /// Adds the colliders and the bodies at or below `top` not yet in the step's `visit` and
  /// `bodyVisit` (the step's marks say which).
  void AddChangedBelow(Transform& top);
  /// Adds the bodies on `go` not yet in the step's `bodyVisit`.
  void AddBodiesOn(const GameObject* go);
  void ApplyAngularForces(float dt);
  void BuildContacts(float dt);
  void WriteBack();
  void UpdateTriggers();
  int FindBody(const Transform* transform) const;
  /// The collider's own shape values, read without a virtual call for boxes and spheres.
  static ShapeInputs InputsOf(const Collider& c);
  /// The step body on exactly this object, or -1.
  int BodyOn(const GameObject* go) const;
  /// This step's pose of a parent transform, found once for all its children.
  ParentPose& ParentPoseOf(const Transform* parent);
  /// The world pose of a ParentPoseOf entry's parent, read again only when it changed.
  const WorldPose& ParentWorldPose(ParentPose& entry);

  glm::vec3 gravity_ = kDefaultGravity;
  float friction_ = kDefaultFriction;
  LayerCollisionMatrix layers_;
  ContactSolverSettings solverSettings_;

  std::vector<Collider*> slots_;  // registered colliders; nullptr for a free slot
  std::vector<int> freeSlots_;
  int colliderCount_ = 0;
  std::vector<Rigidbody*> bodies_;  // registered bodies, by creation id
  bool bodiesChanged_ = true;       // since the step's body lookup was last sorted
  std::vector<Rigidbody*> forced_;  // registered bodies given forces since the last step

  // The transforms of the colliders and bodies carry its marks; the colliders by transform
  // and slot.
  std::unique_ptr<TransformWatch> watch_;
  std::vector<std::pair<const Transform*, int>> slotsByTransform_;
  uint64_t shapeWritesSeen_ = ~uint64_t{0};  // ShapeValueWrites() at the last step
  // What every sleeper's result depends on besides its own body and neighbours.
  struct SleepGuard {
    glm::vec3 gravity{0.f};
    float friction = 0.f;
    ContactSolverSettings solver;
    LayerCollisionMatrix layers;
    uint64_t layerChanges = 0;
    bool operator==(const SleepGuard&) const = default;
  };
  SleepGuard sleepGuard_;
  std::unique_ptr<StepState> step_;
  std::unique_ptr<BroadPhase> broadPhase_;
  std::unique_ptr<TriggerTracker> triggers_;
};

}  // namespace engine
