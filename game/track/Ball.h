#pragma once
/// Ball: the ball the runner fires (component on the root of the template "Ball"). It flies
/// along the impulse it was given, breaks the wall boxes its trigger volume touches and is
/// gone 3 s after it was made, or 1.2 s after the first box it hit.
///
/// A box breaks when it is tagged "Obstacle" and is not on the layer "Ground" (walls built on
/// "Ground" are unbreakable). A broken box is retagged and moved to the layer "BoxBreak", so
/// the runner no longer treats it as a wall, and is thrown loose along world +z.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class BoxCollider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace stackrunner {

class Ball : public engine::Component {
 public:
  const char* TypeName() const override { return "Ball"; }

  /// Seconds a ball that breaks nothing lives.
  static constexpr float kLifetime = 3.f;
  /// Seconds after the first box hit until the ball stops and vanishes (its effect plays on).
  static constexpr float kVanishDelay = 0.25f;
  /// Seconds after a box hit until that box and the ball are destroyed.
  static constexpr float kBreakLifetime = 1.2f;
  /// Range of the push given to a broken box along world +z, newtons over one physics step.
  static constexpr float kBreakForceMin = 300.f;
  static constexpr float kBreakForceMax = 500.f;
  /// Layer name of walls that cannot be broken. (Broken boxes go to the layer named like the
  /// tag KeyTags::BoxBreak.)
  static constexpr const char* kGroundLayer = "Ground";

  /// Editor: the ball's trigger volume.
  engine::Ref<engine::BoxCollider> boxCollider;
  /// Editor: the ball's visible model.
  engine::Ref<engine::MeshRenderer> meshRenderer;
  /// Editor: the ball's physics body, pushed when it is fired.
  engine::Ref<engine::Rigidbody> rigidbd;
  /// Editor: the effect played on the first box hit.
  engine::Ref<engine::ParticleSystem> _particleSystem;
  /// The ball has hit a box.
  bool isCollision = false;

  /// Breaks the wall box `g`: the first one also plays the effect and sound and makes the
  /// ball vanish 0.25 s later; every one is retagged "BoxBreak", moved to that layer, set
  /// loose, pushed along +z, and destroyed with the ball 1.2 s later.
  void BreakBox(engine::GameObject* g);

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<Ball>& d);

  /// Schedules the ball's end 3 s from now.
  void Awake() override;
  /// A touched wall box not on the "Ground" layer is broken.
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace stackrunner
