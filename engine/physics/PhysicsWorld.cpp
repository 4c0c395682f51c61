// PhysicsWorld: box physics with triggers for a game of boxes on a track.
//
// Requirements
// - Colliders (boxes, spheres; triggers or solid) join in OnEnable and leave in OnDisable.
//   Their world shape follows the transform every step: a box turned off the world axes
//   collides as itself, and meets triggers as the axis-aligned box that bounds it. A collider's
//   body is a Rigidbody on its object or on the nearest parent with one; without one it is static.
// - Dynamic bodies fall, take forces and are pushed by contacts; kinematic bodies move only
//   with their transforms and push as if immovable. A body's transform may be moved by code
//   or by a moving parent between steps (the runner carries its stack of dynamic cubes so):
//   every step starts from the transforms and writes back only what the simulation moved.
// - Trigger pairs (at least one trigger, at least one body) get enter on the first step they
//   overlap, stay on every later step, exit on the first step they do not, and exit at once
//   when either collider leaves the world. Solid pairs need at least one dynamic body. Two
//   colliders of the same body never meet; the layer collision matrix can part layers.
// - Deterministic: the same scene and inputs give the same result bit for bit. Every order
//   comes from creation ids or sorted keys; no unordered container, no clock.
// - Runs headless; the per-step path allocates nothing once its vectors are warm.
// - A step costs what changed, not what exists: the still track, walls standing still and
//   sleeping bodies are not read again while their transforms and values stay the same.
//
// Assumptions
// - Few bodies (the stack, balls, loose boxes: tens) and many static colliders (the track:
//   thousands). Pairs of two static colliders are never looked at.
// - Boxes are about a unit in size and move less than their size per step (the engine clamps
//   long frames), so contacts found at the start of the step, speculative within the step's
//   motion, are good enough.
//
// Algorithm, per FixedStep(dt)
// 1. Bodies (SyncBodies): the transforms changed since the last step come from the
//    TransformWatch (the colliders' and the bodies' transforms carry its marks); one walk
//    below them finds the colliders and bodies to look at. A body is looked at when it was not
//    a still kinematic one last step, sleeps, sits under a changed transform or was given
//    forces (every body when one joined or left or a counted value was written); one whose
//    transforms did not change keeps last step's pose. Dynamic ones get gravity, pending
//    forces and drag added to their velocity (frozen axes stay zero); a sleeper that anything
//    was written to wakes.
// 2. Colliders (SyncColliders): those under a changed transform, those that joined or left
//    and those not still after the last step are placed again from their body's or their
//    parent's pose (a parent's found once a step for all its children); a dynamic body's box
//    grows by its motion over the step (speculative margin). The others keep shape and box bit
//    for bit. A sleeper that a changed box reaches wakes (WakeNearChanges).
// 3. Broad phase (BroadPhase): the colliders that move are sorted and swept among themselves
//    and look up the still set (colliders unmoved for a few steps, sorted along the sweep
//    axis), which keeps the pairs among its members.
// 4. Pairs in creation-id order: layer matrix and same-body filters; trigger pairs are kept
//    for step 7, solid pairs become contacts (least-penetration axis or the one separating
//    axis for boxes on the world axes; separating axes and up to four points when a box is
//    turned; closest points for spheres), sorted bottom up.
// 5. ContactSolver: velocities, rest cut-off, integration, position correction. A dynamic
//    body that came out of ten steps in a row exactly as it went in, nothing dynamic near,
//    falls asleep (FallAsleep): it is held like a still kinematic body until it wakes.
// 6. Write back: velocities to the bodies, movement to the transforms as a local delta (a
//    body that did not move is not written, so a resting stack stays bit for bit the same).
// 7. Triggers: the trigger pairs at their end-of-step places are tested for overlap exactly
//    and handed to the TriggerTracker, which delivers enters, stays, then exits.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformWatch.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WorldPose.h"
#include "engine/physics/internal/BroadPhase.h"
#include "engine/physics/internal/ContactSolver.h"
#include "engine/physics/internal/ShapeQueries.h"
#include "engine/physics/internal/StepState.h"
#include "engine/physics/internal/TriggerTracker.h"

namespace engine {
namespace {

// Extra reach of a moving collider's box beyond its motion in a step (world units): contacts
// this close are known to the solver before they touch.
constexpr float kSpeculativeDistance = 0.05f;
// Steps in a row a dynamic body comes out of as it went in, unmoved, before it sleeps.
constexpr int kStillStepsBeforeSleep = 10;
// A contact normal this close to the up direction is a vertical (supporting) contact.
constexpr float kVerticalCosine = 0.7f;

bool IsFinite(const Aabb& box) {
  return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
         std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool HasNegativeZero(const glm::vec3& v) {
  for (int k = 0; k < 3; ++k)
    if (v[k] == 0.f && std::signbit(v[k])) return true;
  return false;
}

// Overlap or touch, as the broad phase pairs boxes.
bool Touches(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

Aabb Union(const Aabb& a, const Aabb& b) {
  return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

glm::vec3 SafeDivide(const glm::vec3& v, const glm::vec3& by) {
  return {by.x != 0.f ? v.x / by.x : 0.f, by.y != 0.f ? v.y / by.y : 0.f,
          by.z != 0.f ? v.z / by.z : 0.f};
}

// Solid box inertia about its own axes, `h` its half sizes.
glm::vec3 BoxInertia(const glm::vec3& h, float mass) {
  return mass / 3.f *
         glm::vec3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y);
}

// The inverse inertia about each world axis of a solid box turned by `rotation`: the diagonal
// of its inverse inertia tensor in the world (exact for a cube, whose tensor is a multiple of
// the identity in any frame; the solver keeps a diagonal).
glm::vec3 TurnedBoxInverseInertia(const glm::quat& rotation, const glm::vec3& half, float mass) {
  const glm::vec3 own = SafeDivide(glm::vec3(1.f), BoxInertia(half, mass));
  const glm::mat3 r = glm::mat3_cast(rotation);
  return r[0] * r[0] * own.x + r[1] * r[1] * own.y + r[2] * r[2] * own.z;
}

glm::vec3 PositionMask(RigidbodyConstraints c) {
  return {HasAll(c, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
          HasAll(c, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
          HasAll(c, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f};
}

glm::vec3 RotationMask(RigidbodyConstraints c) {
  return {HasAll(c, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
          HasAll(c, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
          HasAll(c, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f};
}

bool TransformSlotLess(const std::pair<const Transform*, int>& a,
                       const std::pair<const Transform*, int>& b) {
  if (a.first != b.first) return std::less<const Transform*>()(a.first, b.first);
  return a.second < b.second;
}

// How fast a dynamic body's colliders may close a gap: its speed, and for a turning body the
// speed its turn gives the farthest point of its colliders.
float Reach(const StepBody& b) {
  const float speed = glm::length(b.velocity);
  if (!b.rotates || !b.hasColliders) return speed;
  return speed + glm::length(b.angularVelocity) * glm::length(b.colliderBounds.Extents());
}

glm::vec3 Up(const glm::vec3& gravity) {
  const float g = glm::length(gravity);
  return g > 0.f ? -gravity / g : glm::vec3(0.f, 1.f, 0.f);
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : watch_(std::make_unique<TransformWatch>()),
      step_(std::make_unique<StepState>()),
      broadPhase_(std::make_unique<BroadPhase>()),
      triggers_(std::make_unique<TriggerTracker>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Objects normally go first (the engine destroys them before its systems); anything still
  // registered must not call back into a dead world.
  for (Collider* c : slots_)
    if (c != nullptr) {
      watch_->Unwatch(*c->GetTransform());
      c->world_ = nullptr;
      c->slot_ = -1;
    }
  for (Rigidbody* b : bodies_) {
    watch_->Unwatch(*b->GetTransform());
    b->world_ = nullptr;
  }
}

PhysicsWorld* PhysicsWorld::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetSystem<PhysicsWorld>() : nullptr;
}

int PhysicsWorld::ContactCount() const {
  return static_cast<int>(step_->contacts.size());
}

int PhysicsWorld::TouchingTriggerCount() const {
  return static_cast<int>(triggers_->TouchingCount());
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider* collider) {
  if (collider->slot_ >= 0) return;
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[static_cast<size_t>(slot)] = collider;
  } else {
    slot = static_cast<int>(slots_.size());
    slots_.push_back(collider);
  }
  collider->slot_ = slot;
  collider->world_ = this;
  ++colliderCount_;
  Transform* t = collider->GetTransform();
  watch_->Watch(*t);
  const std::pair<const Transform*, int> entry(t, slot);
  slotsByTransform_.insert(std::upper_bound(slotsByTransform_.begin(), slotsByTransform_.end(),
                                            entry, TransformSlotLess),
                           entry);
  step_->revisit.push_back(slot);
  // Whatever the slot held, its shape is placed afresh at the next step.
  if (static_cast<size_t>(slot) < step_->proxies.size())
    step_->proxies[static_cast<size_t>(slot)].placed = false;
}

void PhysicsWorld::Unregister(Collider* collider) {
  if (collider->slot_ < 0 || collider->world_ != this) return;
  const int slot = collider->slot_;
  slots_[static_cast<size_t>(slot)] = nullptr;
  freeSlots_.push_back(slot);
  Transform* t = collider->GetTransform();
  watch_->Unwatch(*t);
  std::erase(slotsByTransform_, std::pair<const Transform*, int>(t, slot));
  step_->revisit.push_back(slot);
  collider->slot_ = -1;
  collider->world_ = nullptr;
  --colliderCount_;
  // Last: the exits run handlers, which see the collider already gone.
  triggers_->RemoveCollider(*collider);
}

void PhysicsWorld::Register(Rigidbody* body) {
  if (body->world_ != nullptr) return;
  auto at = std::lower_bound(
      bodies_.begin(), bodies_.end(), body,
      [](const Rigidbody* a, const Rigidbody* b) { return a->InstanceId() < b->InstanceId(); });
  bodies_.insert(at, body);
  body->world_ = this;
  body->sleep_.asleep = false;
  watch_->Watch(*body->GetTransform());
  bodiesChanged_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* body) {
  if (body->world_ != this) return;
  std::erase(bodies_, body);
  std::erase(forced_, body);
  watch_->Unwatch(*body->GetTransform());
  body->world_ = nullptr;
  body->sleep_.asleep = false;
  bodiesChanged_ = true;
}

void PhysicsWorld::NoteForces(Rigidbody* body) {
  if (body->world_ == this) forced_.push_back(body);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0.f) return;
  SyncBodies(dt);
  SyncColliders(dt);
  WakeNearChanges(dt);
  ApplyAngularForces(dt);
  broadPhase_->FindPairs(step_->proxies, step_->allVisited ? nullptr : &step_->visit,
                         step_->candidates);
  BuildContacts(dt);
  SolveContacts(step_->bodies, step_->dynamicBodies, step_->contacts, Up(gravity_), dt,
                solverSettings_);
  FallAsleep(dt);
  WriteBack();
  UpdateTriggers();
}

void PhysicsWorld::SyncBodies(float dt) {
  StepState& s = *step_;
  ++s.serial;  // every ParentPose entry of the last step is out of date
  s.clock = Transform::TransformClock();
  // The lookup maps each body's object to its index in bodies_ order; it changes only when
  // a body joins or leaves, so it is sorted then and not on every step.
  const bool rebuildLookup = bodiesChanged_;
  if (rebuildLookup) {
    s.bodyLookup.clear();
    s.bodyPoses.assign(bodies_.size(), BodyPose{});
    s.bodies.clear();
  }
  // Entries are kept by index while no body joined or left: a kinematic body that did not
  // move keeps last step's (the solver writes only dynamic bodies' entries).
  s.bodies.resize(bodies_.size());
  s.lookupRebuilt = rebuildLookup;
  s.dynamicFlipped = false;
  s.dynamicBodies.clear();
  s.sleepers.clear();
  bodiesChanged_ = false;
  FindChanged();
  const bool wakeAll = SettingsChanged();
  if (s.allBodies) {
    for (size_t index = 0; index < bodies_.size(); ++index) SyncBody(index, dt, wakeAll);
  } else {
    for (int index : s.bodyVisit) SyncBody(static_cast<size_t>(index), dt, wakeAll);
  }
  if (rebuildLookup) {
    for (size_t index = 0; index < s.bodies.size(); ++index)
      s.bodyLookup.emplace_back(s.bodies[index].gameObject, static_cast<int>(index));
    std::sort(s.bodyLookup.begin(), s.bodyLookup.end(), [](const auto& a, const auto& b) {
      return std::less<const GameObject*>()(a.first, b.first);
    });
  }
}

void PhysicsWorld::FindChanged() {
  StepState& s = *step_;
  const uint64_t writes = ShapeValueWrites();
  s.valuesWritten = writes != shapeWritesSeen_;
  shapeWritesSeen_ = writes;
  // What moved since the last step, found once for the bodies and the colliders.
  watch_->TakeChanged(s.changedTransforms);
  s.visitMark.resize(slots_.size(), 0);
  s.bodyMark.resize(bodies_.size(), 0);
  s.visit.clear();
  s.bodyVisit.clear();
  for (Transform* t : s.changedTransforms) AddChangedBelow(*t);
  // A body that was a still kinematic one last step keeps its entry while nothing of it
  // changed: only the others are looked at, unless every body index changed or some counted
  // value was written (isKinematic among them).
  s.allBodies = s.lookupRebuilt || s.valuesWritten;
  if (!s.allBodies) ChooseBodies();
  for (int index : s.bodyVisit) s.bodyMark[static_cast<size_t>(index)] = 0;
  forced_.clear();
  s.bodyRevisit.clear();
}

void PhysicsWorld::ChooseBodies() {
  StepState& s = *step_;
  auto add = [&](int index) {
    if (uint8_t& mark = s.bodyMark[static_cast<size_t>(index)]; mark == 0) {
      mark = 1;
      s.bodyVisit.push_back(index);
    }
  };
  for (int index : s.bodyRevisit) add(index);
  for (Rigidbody* rb : forced_) {
    const auto at = std::lower_bound(
        bodies_.begin(), bodies_.end(), rb,
        [](const Rigidbody* a, const Rigidbody* b) { return a->InstanceId() < b->InstanceId(); });
    if (at != bodies_.end() && *at == rb) add(static_cast<int>(at - bodies_.begin()));
  }
  std::sort(s.bodyVisit.begin(), s.bodyVisit.end());
}

bool PhysicsWorld::SettingsChanged() {
  SleepGuard now{gravity_, friction_, solverSettings_, layers_, GameObject::ActiveLayerChanges()};
  const bool changed = !solverSettings_.sleeping || !(now == sleepGuard_);
  sleepGuard_ = now;
  return changed;
}

void PhysicsWorld::SyncBody(size_t index, float dt, bool wakeAll) {
  StepState& s = *step_;
  Rigidbody* rb = bodies_[index];
  StepBody& b = s.bodies[index];
  BodyPose& known = s.bodyPoses[index];
  bool asleep = rb->sleep_.asleep;
  if (asleep && (wakeAll || !StillAsleep(*rb))) {
    rb->sleep_.asleep = false;
    asleep = false;
  }
  // A sleeping body is left out like a kinematic one: no forces, immovable, not dynamic. It
  // is looked at every step; a kept kinematic one only when something of it changes.
  if (asleep) {
    s.sleepers.push_back(static_cast<int>(index));
    s.bodyRevisit.push_back(static_cast<int>(index));
  }
  if (known.read && (rb->isKinematic || asleep) && known.keptKinematic && known.rigidbody == rb) {
    const Transform& t = *known.transform;
    const Transform* parent = t.Parent();
    if (t.ChangeStamp() <= known.readAt &&
        (parent == nullptr || ParentPoseOf(parent).chain <= known.readAt)) {
      // Its forces are dropped (a kinematic body takes none); nothing is written without.
      if (rb->forcesPending_) {
        rb->linear_.Clear();
        rb->angular_.Clear();
        rb->forcesPending_ = false;
      }
      return;
    }
  }
  if (!asleep) s.bodyRevisit.push_back(static_cast<int>(index));
  b = StepBody{};
  b.rigidbody = rb;
  b.gameObject = rb->GetGameObject();
  const Transform& t = *b.gameObject->GetTransform();
  const Transform* parent = t.Parent();
  // A body none of whose transforms changed since the last read keeps that pose.
  const bool same = known.read && t.ChangeStamp() <= known.readAt &&
                    (parent == nullptr || ParentPoseOf(parent).chain <= known.readAt);
  if (!same) {
    known.transform = &t;
    known.read = true;
    known.readAt = s.clock;
    known.hasParent = parent != nullptr;
    if (parent != nullptr) {
      // One walk for both: the parent's pose (shared by its children), then one step down.
      const WorldPose& parentPose = ParentWorldPose(ParentPoseOf(parent));
      known.pose = ComposePose(parentPose, t);
      known.parentRotation = parentPose.rotation;
      known.parentScale = parentPose.scale;
    } else {
      known.pose = WorldPoseOf(t);
    }
  }
  b.hasParent = known.hasParent;
  b.parentRotation = known.parentRotation;
  b.parentScale = known.parentScale;
  b.position = known.pose.position;
  b.rotation = known.pose.rotation;
  b.scale = known.pose.scale;
  b.newRotation = known.pose.rotation;
  b.dynamic = !rb->isKinematic && !asleep;
  b.forced = rb->forcesPending_;
  // A body that turned dynamic or kinematic changes what its colliders may keep.
  if (known.rigidbody == rb && known.keptKinematic == b.dynamic) s.dynamicFlipped = true;
  known.rigidbody = rb;
  known.keptKinematic = !b.dynamic;
  if (b.dynamic) {
    // In index order (a body woken in the middle of a step joins its place).
    s.dynamicBodies.insert(
        std::upper_bound(s.dynamicBodies.begin(), s.dynamicBodies.end(), static_cast<int>(index)),
        static_cast<int>(index));
    const float mass = rb->SimulatedMass();
    const glm::vec3 free = PositionMask(rb->constraints);
    b.inverseMass = free / mass;
    const Rigidbody::Pending& f = rb->linear_;
    glm::vec3 v = rb->velocity;
    const glm::vec3 gravity = rb->useGravity ? gravity_ : glm::vec3(0.f);
    v += (gravity + f.perMassRate / mass + f.rate) * dt + f.perMassInstant / mass + f.instant;
    v *= 1.f / (1.f + std::max(rb->drag, 0.f) * dt);
    b.velocity = v * free;
  }
  rb->linear_.Clear();
  if (!b.dynamic) {
    // Dropped here rather than with the dynamic bodies' turning (ApplyAngularForces).
    rb->angular_.Clear();
    rb->forcesPending_ = false;
  }
}

bool PhysicsWorld::StillAsleep(const Rigidbody& rb) {
  const Rigidbody::Sleep& z = rb.sleep_;
  return !rb.forcesPending_ && rb.isKinematic == z.isKinematic && rb.useGravity == z.useGravity &&
         rb.constraints == z.constraints && SameBits(rb.mass, z.mass) &&
         SameBits(rb.drag, z.drag) && SameBits(rb.angularDrag, z.angularDrag) &&
         SameBits(rb.velocity, z.velocity) && SameBits(rb.angularVelocity, z.angularVelocity) &&
         rb.GetTransform()->WorldChangeStamp() <= z.clock;
}

void PhysicsWorld::WakeNearChanges(float dt) {
  StepState& s = *step_;
  // A sleeper stays asleep only while nothing it could meet changed: a collider placed again
  // where it was not (its box now and before), one that left or joined, any dynamic body's.
  // Those come out of this step's collider pass; a sleeper woken here adds its own.
  bool woke = true;
  while (woke && !s.sleepers.empty()) {
    woke = false;
    for (size_t k = 0; k < s.sleepers.size(); ++k) {
      const int index = s.sleepers[k];
      const Aabb& reach = bodies_[static_cast<size_t>(index)]->sleep_.reach;
      const bool reached = std::any_of(
          s.changedBoxes.begin(), s.changedBoxes.end(), [&](const std::pair<Aabb, int>& changed) {
            return changed.second != index && Touches(reach, changed.first);
          });
      if (!reached) continue;
      s.sleepers.erase(s.sleepers.begin() + static_cast<long>(k));
      Wake(static_cast<size_t>(index), dt);
      woke = true;
      break;
    }
  }
}

void PhysicsWorld::Wake(size_t index, float dt) {
  StepState& s = *step_;
  bodies_[index]->sleep_.asleep = false;
  // The step goes on as if it had never slept: its entry and its colliders as a dynamic
  // body's, placed now.
  SyncBody(index, dt, false);
  const bool anyBody = !s.bodyLookup.empty();
  for (size_t slot = 0; slot < s.proxies.size(); ++slot) {
    ColliderProxy& p = s.proxies[slot];
    if (p.collider == nullptr || !p.placed || p.body != static_cast<int>(index)) continue;
    p.grown = true;  // not to be kept
    SyncCollider(slot, dt, anyBody);
    s.revisit.push_back(static_cast<int>(slot));
    if (!s.allVisited) {
      const auto at = std::lower_bound(s.visit.begin(), s.visit.end(), static_cast<int>(slot));
      if (at == s.visit.end() || *at != static_cast<int>(slot))
        s.visit.insert(at, static_cast<int>(slot));
    }
  }
}

void PhysicsWorld::FallAsleep(float dt) {
  if (!solverSettings_.sleeping) return;
  StepState& s = *step_;
  const float reachOut = glm::length(gravity_) * dt;
  for (int index : s.dynamicBodies) {
    const StepBody& b = s.bodies[static_cast<size_t>(index)];
    Rigidbody* rb = b.rigidbody;
    // Exactly as it went in, so the next step, from the same state among the same
    // neighbours, would give the same again; with no other dynamic body near, whose motion
    // it would take part in. A negative zero in its velocity would change which friction rows
    // the solver may skip for the others (SolveContacts): it stays awake.
    Rigidbody::Sleep& z = rb->sleep_;
    const bool still = !b.forced && !b.nearDynamic && b.hasColliders && !b.rotated &&
                       b.delta == glm::vec3(0.f) && SameBits(b.velocity, rb->velocity) &&
                       SameBits(b.angularVelocity, rb->angularVelocity) &&
                       !HasNegativeZero(b.velocity) && !HasNegativeZero(b.angularVelocity);
    // And nothing moved it since the last step began (a carried cube is moved by its parent
    // between steps: it would wake at once, every step).
    const bool quiet = still && rb->GetTransform()->WorldChangeStamp() <= z.clock;
    z.clock = s.clock;
    z.quiet = quiet ? static_cast<uint8_t>(std::min(z.quiet + 1, 255)) : 0;
    if (z.quiet < kStillStepsBeforeSleep) continue;
    z.asleep = true;
    z.useGravity = rb->useGravity;
    z.isKinematic = rb->isKinematic;
    z.constraints = rb->constraints;
    z.mass = rb->mass;
    z.drag = rb->drag;
    z.angularDrag = rb->angularDrag;
    z.velocity = rb->velocity;
    z.angularVelocity = rb->angularVelocity;
    // Beyond every box its colliders had in the step (grown by the motion the step gave it
    // before the contacts, at most its speed plus gravity's, and the speculative distance).
    const float grow = (glm::length(rb->velocity) + reachOut) * dt + kSpeculativeDistance;
    z.reach = b.colliderBounds.Expanded(grow * 1.01f + 1e-4f);
  }
}

ParentPose& PhysicsWorld::ParentPoseOf(const Transform* parent) {
  StepState& s = *step_;
  // Fibonacci hashing of the address picks the slot; a clash only costs a recomputation.
  const auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(parent));
  ParentPose& e = s.parents[(key * 0x9E3779B97F4A7C15ull) >> 58];
  if (e.parent != parent) {
    // Another transform (perhaps a new one at a freed address: its stamp is newer than any
    // pose read before it was made, so `posed` alone would also be safe).
    e.parent = parent;
    e.step = 0;
    e.posed = false;
  }
  if (e.step != s.serial) {
    e.step = s.serial;
    e.chain = parent->WorldChangeStamp();
    e.body = -1;
    e.bodyKnown = false;
  }
  return e;
}

const WorldPose& PhysicsWorld::ParentWorldPose(ParentPose& e) {
  if (!e.posed || e.chain > e.posedAt) {
    e.pose = WorldPoseOf(*e.parent);
    e.posed = true;
    e.posedAt = step_->clock;
  }
  return e.pose;
}

ShapeInputs PhysicsWorld::InputsOf(const Collider& c) {
  // The shipped shapes are read without a virtual call (which would also read the vtable
  // pointer's cache line of every collider, every step).
  switch (c.knownShape_) {
    case static_cast<int8_t>(ColliderShape::Box):
      return static_cast<const BoxCollider&>(c).BoxCollider::Inputs();
    case static_cast<int8_t>(ColliderShape::Sphere):
      return static_cast<const SphereCollider&>(c).SphereCollider::Inputs();
    default:
      return c.Inputs();
  }
}

int PhysicsWorld::BodyOn(const GameObject* go) const {
  const auto& lookup = step_->bodyLookup;
  auto it = std::lower_bound(lookup.begin(), lookup.end(), go,
                             [](const auto& entry, const GameObject* key) {
                               return std::less<const GameObject*>()(entry.first, key);
                             });
  return it != lookup.end() && it->first == go ? it->second : -1;
}

int PhysicsWorld::FindBody(const Transform* transform) const {
  if (step_->bodyLookup.empty()) return -1;
  for (const Transform* t = transform; t != nullptr; t = t->Parent())
    if (const int body = BodyOn(t->GetGameObject()); body >= 0) return body;
  return -1;
}

void PhysicsWorld::SyncColliders(float dt) {
  StepState& s = *step_;
  s.proxies.resize(slots_.size());
  s.visitMark.resize(slots_.size(), 0);
  // Every collider is looked at when something the kept shapes depend on changed for all of
  // them: a body joined or left (every body index), a body turned dynamic or kinematic, or
  // some collider's own values were written (ShapeValueWrites). Otherwise only those that may
  // have changed: the ones under a transform that changed (TransformWatch), the ones that
  // joined or left, and the ones that were not still after the last step (a dynamic body's,
  // one that moved: it is still again only once it is seen unchanged).
  s.allVisited = s.lookupRebuilt || s.dynamicFlipped || s.valuesWritten;
  s.changedBoxes.clear();
  // `visit` holds the colliders under the changed transforms (SyncBodies).
  std::vector<int>& visit = s.visit;
  if (s.allVisited) {
    for (int slot : visit) s.visitMark[static_cast<size_t>(slot)] = 0;
    visit.resize(slots_.size());
    for (size_t slot = 0; slot < slots_.size(); ++slot) visit[slot] = static_cast<int>(slot);
  } else {
    for (int slot : s.revisit)
      if (uint8_t& mark = s.visitMark[static_cast<size_t>(slot)]; mark == 0) {
        mark = 1;
        visit.push_back(slot);
      }
    std::sort(visit.begin(), visit.end());
    for (int slot : visit) s.visitMark[static_cast<size_t>(slot)] = 0;
  }
  s.revisit.clear();
  // Many colliders share a parent (the pieces of a track under one node): its stamp, pose and
  // body are found once a step for all of them (ParentPoseOf).
  const bool anyBody = !s.bodyLookup.empty();
  for (int slot : visit) {
    SyncCollider(static_cast<size_t>(slot), dt, anyBody);
    const ColliderProxy& p = s.proxies[static_cast<size_t>(slot)];
    if (p.collider != nullptr && (p.moved || p.grown)) s.revisit.push_back(slot);
  }
}

void PhysicsWorld::AddChangedBelow(Transform& top) {
  StepState& s = *step_;
  std::vector<const Transform*>& stack = s.walk;
  stack.clear();
  if (TransformWatch::WatchedBelow(top) != 0) stack.push_back(&top);
  // With every body index new, every body is looked at anyway (and the lookup is stale).
  const bool findBodies = !s.lookupRebuilt;
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    if (const uint32_t marks = TransformWatch::OwnMarks(*t); marks != 0) {
      uint32_t colliders = 0;
      auto at = std::lower_bound(slotsByTransform_.begin(), slotsByTransform_.end(),
                                 std::pair<const Transform*, int>(t, -1), TransformSlotLess);
      for (; at != slotsByTransform_.end() && at->first == t; ++at, ++colliders) {
        uint8_t& mark = s.visitMark[static_cast<size_t>(at->second)];
        if (mark == 0) {
          mark = 1;
          s.visit.push_back(at->second);
        }
      }
      // The marks that are not its colliders' are its bodies'.
      if (findBodies && marks > colliders) AddBodiesOn(t->GetGameObject());
    }
    for (const Transform* child : t->Children())
      if (TransformWatch::WatchedBelow(*child) != 0) stack.push_back(child);
  }
}

void PhysicsWorld::AddBodiesOn(const GameObject* go) {
  StepState& s = *step_;
  const auto& lookup = s.bodyLookup;
  auto it = std::lower_bound(lookup.begin(), lookup.end(), go,
                             [](const auto& entry, const GameObject* key) {
                               return std::less<const GameObject*>()(entry.first, key);
                             });
  for (; it != lookup.end() && it->first == go; ++it)
    if (uint8_t& mark = s.bodyMark[static_cast<size_t>(it->second)]; mark == 0) {
      mark = 1;
      s.bodyVisit.push_back(it->second);
    }
}

void PhysicsWorld::SyncCollider(size_t slot, float dt, bool anyBody) {
  StepState& s = *step_;
  ColliderProxy& p = s.proxies[slot];
  Collider* c = slots_[slot];
  if (c == nullptr) {
    if (p.placed) s.changedBoxes.emplace_back(p.fat, -1);
    p.collider = nullptr;
    p.live = false;
    p.placed = false;
    p.moved = true;
    return;
  }
  // A slot keeps its collider until it is registered again (which clears `placed`).
  if (!p.placed) {
    p.collider = c;
    p.id = c->InstanceId();
    p.gameObject = c->GetGameObject();
    p.transform = p.gameObject->GetTransform();
  }
  const Transform* t = p.transform;
  const Transform* parent = t->Parent();
  const ShapeInputs inputs = InputsOf(*c);
  const bool trigger = c->isTrigger;
  // Last step's shape and box still hold while the same collider's transforms did not
  // change, its own values did not, every body index is the same and no dynamic body moves
  // it (nor did one grow its box last step).
  bool same = p.placed && !p.grown && !s.lookupRebuilt && t->ChangeStamp() <= p.placedAt &&
              inputs == p.inputs && (p.body < 0 || !s.bodies[static_cast<size_t>(p.body)].dynamic);
  ParentPose* up = nullptr;
  if (same && parent != nullptr) {
    up = &ParentPoseOf(parent);
    same = up->chain <= p.placedAt;
  }
  if (same) {
    // Nothing to write (the box, liveness and body stay; its body, if any, is not dynamic,
    // so it adds nothing to a body's bounds), unless the trigger flag changed: the broad
    // phase keeps pairs of still colliders only through a trigger, so it is told.
    const bool flagChanged = p.trigger != trigger;
    if (p.moved != flagChanged) p.moved = flagChanged;
    if (flagChanged) {
      p.trigger = trigger;
      s.changedBoxes.emplace_back(p.fat, p.body);  // a floor turned trigger no longer holds
    }
    return;
  }
  // What the broad phase was last told of this slot's collider.
  const bool wasPlaced = p.placed;
  const Aabb lastFat = p.fat;
  const bool lastLive = p.live;
  const bool lastHasBody = p.hasBody;
  const bool lastTrigger = p.trigger;
  const bool lastDynamic = p.dynamic;
  // A body index only changes when the lookup does.
  const bool keepOwn = p.placed && !s.lookupRebuilt;
  const int own = keepOwn ? p.ownBody : anyBody ? BodyOn(p.gameObject) : -1;
  p.ownBody = own;
  WorldPose pose;
  if (own >= 0) {
    const StepBody& b = s.bodies[static_cast<size_t>(own)];
    pose = {b.position, b.rotation, b.scale};
    p.body = own;
  } else if (parent != nullptr) {
    if (up == nullptr) up = &ParentPoseOf(parent);
    if (!up->bodyKnown) {
      up->body = FindBody(parent);
      up->bodyKnown = true;
    }
    pose = ComposePose(ParentWorldPose(*up), *t);
    p.body = up->body;
  } else {
    pose = WorldPoseOf(*t);
    p.body = -1;
  }
  p.shape = c->ShapeFor(pose);
  p.hasBody = p.body >= 0;
  p.trigger = trigger;
  p.dynamic = false;
  p.inputs = inputs;
  p.placed = true;
  p.placedAt = s.clock;
  p.fat = p.shape.box;
  p.grown = false;
  if (p.hasBody) {
    StepBody& b = s.bodies[static_cast<size_t>(p.body)];
    if (b.dynamic) {
      // The bounds give a dynamic body its inertia (ApplyAngularForces), unless its one
      // collider is an oriented box: then that box does.
      b.turnedBoxSlot = !b.hasColliders && p.shape.oriented ? static_cast<int>(slot) : -1;
      b.colliderBounds = b.hasColliders ? Union(b.colliderBounds, p.shape.box) : p.shape.box;
      b.hasColliders = true;
      // A turning box reaches out by its turn too (last step's: this one's is not known yet).
      const float turn =
          glm::length(b.rigidbody->angularVelocity) * dt * glm::length(p.shape.box.Extents());
      p.fat = Union(p.fat, p.fat.Translated(b.velocity * dt)).Expanded(kSpeculativeDistance + turn);
      p.grown = true;
      p.dynamic = true;
    }
  }
  // A transform gone to infinity or NaN is somebody's bug; keep it out of the sort.
  p.live = IsFinite(p.fat);
  // A collider placed again with the same box to the bit (a coin turning about its own
  // axis, a sphere turning) has not moved for the broad phase, and may stay in its still
  // set. Not so a dynamic body's: its pairs with still colliders are only found while it
  // is active.
  p.moved = !(wasPlaced && !p.dynamic && !lastDynamic && p.live == lastLive &&
              p.hasBody == lastHasBody && p.trigger == lastTrigger && SameBits(p.fat, lastFat));
  if (p.moved) {
    if (wasPlaced) s.changedBoxes.emplace_back(lastFat, p.body);
    s.changedBoxes.emplace_back(p.fat, p.body);
  }
}

void PhysicsWorld::ApplyAngularForces(float dt) {
  // Only dynamic bodies turn; the others' torques were dropped in SyncBodies.
  for (int index : step_->dynamicBodies) {
    StepBody& b = step_->bodies[static_cast<size_t>(index)];
    Rigidbody* rb = b.rigidbody;
    // Solid box inertia about each world axis, from the body's colliders (a unit cube
    // without any).
    const float mass = rb->SimulatedMass();
    const glm::vec3 free = RotationMask(rb->constraints);
    if (b.turnedBoxSlot >= 0) {
      const WorldShape& box = step_->proxies[static_cast<size_t>(b.turnedBoxSlot)].shape;
      b.inverseInertia = free * TurnedBoxInverseInertia(box.rotation, box.half, mass);
    } else {
      const glm::vec3 h = b.hasColliders ? b.colliderBounds.Extents() : glm::vec3(0.5f);
      b.inverseInertia = SafeDivide(free, BoxInertia(h, mass));
    }
    b.rotates = b.inverseInertia != glm::vec3(0.f);
    const Rigidbody::Pending& f = rb->angular_;
    glm::vec3 w = rb->angularVelocity;
    w += (f.perMassRate * b.inverseInertia + f.rate) * dt + f.perMassInstant * b.inverseInertia +
         f.instant;
    w *= 1.f / (1.f + std::max(rb->angularDrag, 0.f) * dt);
    b.angularVelocity = w * free;
    rb->angular_.Clear();
    rb->forcesPending_ = false;
  }
}

void PhysicsWorld::BuildContacts(float dt) {
  StepState& s = *step_;
  s.contacts.clear();
  s.triggerPairs.clear();
  const glm::vec3 up = Up(gravity_);
  for (auto [i, j] : s.candidates) {
    const ColliderProxy* lo = &s.proxies[static_cast<size_t>(i)];
    const ColliderProxy* hi = &s.proxies[static_cast<size_t>(j)];
    // Most pairs are a still wall (a kinematic body) against the still track: neither side is
    // a trigger nor dynamic, so they come to nothing. These tests read only the first cache
    // line of each proxy, and come first.
    if (lo->hasBody && lo->body == hi->body) continue;
    if (lo->dynamic && hi->dynamic) {
      // Neither may fall asleep: each takes part in the other's motion.
      s.bodies[static_cast<size_t>(lo->body)].nearDynamic = true;
      s.bodies[static_cast<size_t>(hi->body)].nearDynamic = true;
    }
    if (!lo->trigger && !hi->trigger && !lo->dynamic && !hi->dynamic) continue;
    if (hi->id < lo->id) {
      std::swap(lo, hi);
      std::swap(i, j);
    }
    // The layer as it is now (read for the pairs found, not every collider).
    if (!layers_.Collide(lo->gameObject->Layer(), hi->gameObject->Layer())) continue;
    if (lo->trigger || hi->trigger) {
      s.triggerPairs.emplace_back(i, j);
      continue;
    }
    const bool dynamicA = lo->dynamic;
    const bool dynamicB = hi->dynamic;
    const StepBody* a = dynamicA ? &s.bodies[static_cast<size_t>(lo->body)] : nullptr;
    const StepBody* b = dynamicB ? &s.bodies[static_cast<size_t>(hi->body)] : nullptr;
    const float reach = (dynamicA ? Reach(*a) : 0.f) + (dynamicB ? Reach(*b) : 0.f);
    ContactManifold m;
    if (!FindContact(lo->shape, hi->shape, reach * dt + kSpeculativeDistance, m)) continue;
    // The carried cubes do not turn: a turned runner's stack meets at one point a pair.
    if (!(dynamicA && a->rotates) && !(dynamicB && b->rotates)) m.MergeToOne();
    Contact c;
    c.bodyA = dynamicA ? lo->body : -1;
    c.bodyB = dynamicB ? hi->body : -1;
    c.idA = lo->id;
    c.idB = hi->id;
    c.normal = m.normal;
    c.vertical = std::abs(glm::dot(m.normal, up)) > kVerticalCosine;
    c.friction = friction_;
    for (int k = 0; k < m.count; ++k) {
      c.separation = m.points[k].separation;
      c.point = m.points[k].point;
      c.height = glm::dot(c.point, up);
      c.feature = static_cast<uint8_t>(k);
      s.contacts.push_back(c);
    }
  }
  std::sort(s.contacts.begin(), s.contacts.end(), [](const Contact& a, const Contact& b) {
    if (a.height != b.height) return a.height < b.height;
    if (a.idA != b.idA) return a.idA < b.idA;
    if (a.idB != b.idB) return a.idB < b.idB;
    return a.feature < b.feature;
  });
}

void PhysicsWorld::WriteBack() {
  for (int index : step_->dynamicBodies) {
    StepBody& b = step_->bodies[static_cast<size_t>(index)];
    Rigidbody* rb = b.rigidbody;
    rb->velocity = b.velocity;
    rb->angularVelocity = b.angularVelocity;
    Transform* t = b.gameObject->GetTransform();
    if (b.delta != glm::vec3(0.f)) {
      // As a local delta: a carried body keeps its exact place under its parent except for
      // what the simulation moved.
      const glm::vec3 local =
          b.hasParent ? SafeDivide(glm::inverse(b.parentRotation) * b.delta, b.parentScale)
                      : b.delta;
      t->SetLocalPosition(t->LocalPosition() + local);
    }
    if (b.rotated) t->SetRotation(b.newRotation);
  }
}

void PhysicsWorld::UpdateTriggers() {
  StepState& s = *step_;
  triggers_->BeginStep();
  for (auto [i, j] : s.triggerPairs) {
    const ColliderProxy& lo = s.proxies[static_cast<size_t>(i)];
    const ColliderProxy& hi = s.proxies[static_cast<size_t>(j)];
    const StepBody* a = lo.hasBody ? &s.bodies[static_cast<size_t>(lo.body)] : nullptr;
    const StepBody* b = hi.hasBody ? &s.bodies[static_cast<size_t>(hi.body)] : nullptr;
    const WorldShape shapeA = a != nullptr ? lo.shape.Translated(a->delta) : lo.shape;
    const WorldShape shapeB = b != nullptr ? hi.shape.Translated(b->delta) : hi.shape;
    if (!ShapesOverlap(shapeA, shapeB)) continue;
    GameObject* goA = lo.collider->GetGameObject();
    GameObject* goB = hi.collider->GetGameObject();
    triggers_->AddOverlap(*lo.collider, *hi.collider,
                          a != nullptr && a->gameObject != goA ? a->gameObject : nullptr,
                          b != nullptr && b->gameObject != goB ? b->gameObject : nullptr);
  }
  triggers_->DispatchStep();
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

bool Selected(const Collider& c, int layerMask, bool hitTriggers) {
  return (hitTriggers || !c.isTrigger) && MaskHasLayer(layerMask, c.GetGameObject()->Layer());
}

void SortByCreation(std::vector<Collider*>& out) {
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
}

}  // namespace

void PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, int layerMask,
                              bool hitTriggers, std::vector<Collider*>& out) const {
  out.clear();
  const Aabb box = Aabb::FromCenterExtents(center, glm::abs(halfExtents));
  for (Collider* c : slots_) {
    if (c == nullptr || !Selected(*c, layerMask, hitTriggers)) continue;
    if (ShapeOverlapsBox(c->ShapeFor(WorldPoseOf(*c->GetTransform())), box)) out.push_back(c);
  }
  SortByCreation(out);
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                 bool hitTriggers, std::vector<Collider*>& out) const {
  out.clear();
  const float r = std::abs(radius);
  for (Collider* c : slots_) {
    if (c == nullptr || !Selected(*c, layerMask, hitTriggers)) continue;
    if (ShapeOverlapsSphere(c->ShapeFor(WorldPoseOf(*c->GetTransform())), center, r))
      out.push_back(c);
  }
  SortByCreation(out);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, bool hitTriggers, RaycastHit& hit) const {
  const float length = glm::length(direction);
  if (!(length > 0.f) || !(maxDistance >= 0.f)) return false;
  const glm::vec3 dir = direction / length;
  bool found = false;
  for (Collider* c : slots_) {
    if (c == nullptr || !Selected(*c, layerMask, hitTriggers)) continue;
    float distance;
    glm::vec3 normal;
    if (!RaycastShape(c->ShapeFor(WorldPoseOf(*c->GetTransform())), origin, dir, maxDistance,
                      distance, normal))
      continue;
    // Nearest wins; on a tie the older collider, so the answer never depends on slots.
    if (found && (distance > hit.distance ||
                  (distance == hit.distance && c->InstanceId() > hit.collider->InstanceId())))
      continue;
    found = true;
    hit.collider = c;
    hit.distance = distance;
    hit.normal = normal;
    hit.point = origin + dir * distance;
  }
  return found;
}

}  // namespace engine
