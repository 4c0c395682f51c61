#pragma once
/// StepState: the physics world's snapshot of its bodies and colliders for one step, read
/// from the transforms at the start of the step. Internal to the physics module.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Aabb.h"
#include "engine/physics/WorldPose.h"
#include "engine/physics/WorldShape.h"
#include "engine/physics/internal/Contact.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// A registered body as the step sees it. Kinematic bodies are immovable: zero inverse mass
/// and zero velocity. 208 bytes (see the sizes below): the solver reads a dynamic body's
/// velocities, inverse masses and delta many times a step, all in its first four lines.
struct StepBody {
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  bool dynamic = false;
  glm::vec3 position{0.f};                       ///< world, at the start of the step
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};        ///< world, at the start of the step
  glm::vec3 scale{1.f};                          ///< world (lossy), at the start of the step
  glm::quat parentRotation{1.f, 0.f, 0.f, 0.f};  ///< world rotation of the parent
  glm::vec3 parentScale{1.f};                    ///< world scale of the parent
  bool hasParent = false;
  glm::vec3 velocity{0.f};                    ///< world units/s
  glm::vec3 angularVelocity{0.f};             ///< radians/s
  glm::vec3 inverseMass{0.f};                 ///< per world axis; 0 where frozen
  glm::vec3 inverseInertia{0.f};              ///< per world axis; 0 where frozen
  bool rotates = false;                       ///< some axis of rotation is free
  glm::vec3 delta{0.f};                       ///< world movement made this step
  glm::quat newRotation{1.f, 0.f, 0.f, 0.f};  ///< world rotation at the end of the step
  bool rotated = false;                       ///< newRotation differs from rotation
  bool supported = false;                     ///< pressed against something this step
  bool forced = false;                        ///< forces or torques were given for this step
  bool nearDynamic = false;                   ///< a pair with another dynamic body was found
  Aabb colliderBounds;                        ///< union of its colliders' boxes
  bool hasColliders = false;
  int turnedBoxSlot = -1;  ///< the slot of its one collider when that is an oriented box
};

/// A registered collider as the step sees it, indexed by its slot in the world. 184 bytes (an
/// oriented box's rotation and half sizes made it 32 more), the hottest structure: every step
/// reads the first 64 of every collider.
struct ColliderProxy {
  // What a step reads of a still collider comes first, in one cache line.
  Collider* collider = nullptr;          ///< nullptr for a free slot
  const Transform* transform = nullptr;  ///< the collider's transform
  uint64_t placedAt = 0;                 ///< the transform clock when the shape was placed
  ShapeInputs inputs;                    ///< the collider's own values the shape was placed with
  int body = -1;                         ///< index into the step's bodies, -1 for a static collider
  bool hasBody = false;
  /// Shape, body and box are from a past step; while its transforms did not change since
  /// (Transform change stamps), the collider keeps them.
  bool placed = false;
  bool grown = false;    ///< `fat` was grown by a dynamic body's motion
  bool live = false;     ///< takes part in this step
  bool moved = true;     ///< its box may differ from the last step's
  bool trigger = false;  ///< the collider's isTrigger, read this step
  bool dynamic = false;  ///< its body is dynamic this step

  uint64_t id = 0;   ///< creation id (Object::InstanceId)
  WorldShape shape;  ///< where it is at the start of the step
  Aabb fat;          ///< its box grown by its body's motion this step
  /// The body on the collider's own object (-1: none), kept from the last step: valid while
  /// the same collider holds the slot and no body joined or left.
  int ownBody = -1;
  GameObject* gameObject = nullptr;  ///< the collider's object
};

/// A body's pose as the last step read it, by its index in the world's body list (valid
/// while no body joined or left). 104 bytes.
struct BodyPose {
  bool read = false;
  /// The step's entry for this index (StepState::bodies) is `rigidbody`'s and not dynamic:
  /// what a still kinematic body's step checks, read here rather than from the entry.
  bool keptKinematic = false;
  const Rigidbody* rigidbody = nullptr;  ///< the body the step's entry was filled for
  const Transform* transform = nullptr;  ///< the body's transform
  uint64_t readAt = 0;                   ///< the transform clock when it was read
  WorldPose pose;
  bool hasParent = false;
  glm::quat parentRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 parentScale{1.f};
};

/// A parent transform's world change stamp (and the body it belongs to) found once in a step
/// for all of its children, and its world pose, read when a child needs it and kept while the
/// stamp says it is the same: a small direct-mapped table. 88 bytes an entry, 64 entries.
struct ParentPose {
  const Transform* parent = nullptr;
  uint64_t step = 0;   ///< the step serial `chain` and `body` were found in
  uint64_t chain = 0;  ///< the parent's WorldChangeStamp in that step
  bool posed = false;  ///< `pose` was read, at the clock `posedAt`
  uint64_t posedAt = 0;
  WorldPose pose;
  int body = -1;  ///< step body of the parent or its nearest ancestor with one
  bool bodyKnown = false;
};

/// Everything one step works on; kept between steps so the vectors keep their capacity.
struct StepState {
  uint64_t serial = 0;  ///< counts steps; tells this step's ParentPose entries
  uint64_t clock = 0;   ///< the transform clock at the start of this step
  std::array<ParentPose, 64> parents;
  std::vector<StepBody> bodies;
  std::vector<int> dynamicBodies;  // indices of this step's dynamic bodies, in order
  std::vector<int> sleepers;       // indices of this step's sleeping bodies
  // Boxes of colliders placed again where they were not, before and after (and those that
  // left), with their body (-1: none): what wakes a sleeper they touch.
  std::vector<std::pair<Aabb, int>> changedBoxes;
  std::vector<BodyPose> bodyPoses;                            // by body index, kept between steps
  std::vector<std::pair<const GameObject*, int>> bodyLookup;  // sorted by object address
  bool lookupRebuilt = true;       // the body lookup (and every body index) changed this step
  bool dynamicFlipped = false;     // some body turned dynamic or kinematic this step
  bool valuesWritten = true;       // some ShapeValue was written since the last step
  bool allBodies = true;           // this step looked at every body
  std::vector<int> bodyVisit;      // the bodies looked at this step, ascending (if not all)
  std::vector<int> bodyRevisit;    // bodies to look at next step: not kept, or asleep
  std::vector<uint8_t> bodyMark;   // by body index: in `bodyVisit` while it is being built
  bool allVisited = true;          // this step looked at every collider slot
  std::vector<int> visit;          // the slots looked at this step, ascending (if not all)
  std::vector<int> revisit;        // slots to look at next step whatever changes
  std::vector<uint8_t> visitMark;  // by slot: in `visit` while it is being built
  std::vector<Transform*> changedTransforms;      // from the TransformWatch this step
  std::vector<const Transform*> walk;             // working stack below a changed transform
  std::vector<ColliderProxy> proxies;             // by slot
  std::vector<std::pair<int, int>> candidates;    // proxy slots, from the broad phase
  std::vector<std::pair<int, int>> triggerPairs;  // (lower id, higher id)
  std::vector<Contact> contacts;
};

// The sizes of the hot structures on a 64-bit build, checked so that a field added to one
// shows up here, where its cost is weighed: each step reads every ColliderProxy (the first
// cache line of a still one), every StepBody entry of a dynamic body, and each Contact once
// per solver iteration. Contact's size is checked in Contact.h.
static_assert(sizeof(void*) != 8 || sizeof(ColliderProxy) == 184, "ColliderProxy size changed");
static_assert(sizeof(void*) != 8 || sizeof(StepBody) == 208, "StepBody size changed");
static_assert(sizeof(void*) != 8 || sizeof(BodyPose) == 104, "BodyPose size changed");
static_assert(sizeof(void*) != 8 || sizeof(ParentPose) == 88, "ParentPose size changed");
static_assert(sizeof(WorldShape) == 76, "WorldShape size changed");

}  // namespace engine
