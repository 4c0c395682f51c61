#pragma once
/// Collider: the base of the physics shapes on a game object. A collider takes part in the
/// physics while it is enabled and its object is active: it joins the physics world in
/// OnEnable and leaves it in OnDisable (which also runs before it is destroyed).
///
/// A collider is moved by its attached rigidbody (a Rigidbody on its own object, or else on
/// the nearest parent that has one); without one it is static. A trigger collider pushes
/// nothing: it reports overlaps through the components' OnTriggerEnter/Stay/Exit hooks.
/// The collider's layer is its object's layer (GameObject::Layer()).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/ShapeValue.h"
#include "engine/physics/WorldPose.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  const char* TypeName() const override { return "Collider"; }

  /// The body that moves this collider (this object's enabled Rigidbody, or the nearest
  /// parent's), or nullptr for a static collider.
  Rigidbody* AttachedRigidbody() const;
  /// The world box that bounds the shape where the transform places it now (for a rotated
  /// box, the axis-aligned box around it). Kept while the transforms' change stamps and the
  /// shape's own values say it is the same.
  Aabb Bounds() const;
  /// True while the collider takes part in the physics world.
  bool IsRegistered() const { return slot_ >= 0; }

  virtual ColliderShape Shape() const = 0;
  /// The shape in the world for a given world pose of its transform.
  virtual WorldShape ShapeFor(const WorldPose& pose) const = 0;
  /// The values of the shape itself (centre, size or radius), as ShapeFor reads them.
  virtual ShapeInputs Inputs() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  /// For the shapes whose values (Inputs) the physics reads without a virtual call.
  explicit Collider(ColliderShape known) : knownShape_(static_cast<int8_t>(known)) {}

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // the world it joined, while registered
  int slot_ = -1;                  // its slot in that world, -1 while not registered
  // The last Bounds() and what it was found from (the transform clock, the shape's values).
  mutable bool boundsKnown_ = false;
  mutable uint64_t boundsAt_ = 0;
  mutable ShapeInputs boundsInputs_;
  mutable Aabb bounds_;
  // The derived type (a ColliderShape) when it is a BoxCollider or SphereCollider, else -1.
  int8_t knownShape_ = -1;

 public:
  /// A trigger reports overlaps and takes no part in contacts.
  /// NOTE: declared last, so that it lies beside the derived shape's own values (centre and
  /// size): the physics reads the three for every collider in every step, in one cache line.
  ShapeValue<bool> isTrigger{false};
};

}  // namespace engine
