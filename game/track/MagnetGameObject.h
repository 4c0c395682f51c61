#pragma once
/// MagnetGameObject: the runner's magnet field (a trigger volume, inactive until a magnet is
/// picked up). Every cube lying on the track ("CollectCube") that the field touches is pulled
/// to the runner: a 0.1 s move to where `player` is, then a 0.05 s move to where it is by
/// then, so the cube lands on the runner, whose contact handler collects it. A pull belongs
/// to the cube: it completes even when the field is switched off, and ends without its
/// second move when the cube is collected or destroyed first.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class GameObject;
class Transform;
}  // namespace engine

namespace stackrunner {

class MagnetGameObject : public engine::Component {
 public:
  const char* TypeName() const override { return "MagnetGameObject"; }

  /// Seconds of the first move, towards where the runner is when the pull starts.
  static constexpr float kFirstMoveSeconds = 0.1f;
  /// Seconds of the second move, towards where the runner is when the first one ends.
  static constexpr float kSecondMoveSeconds = 0.05f;

  /// Editor: the point of the runner towards which cubes are pulled.
  engine::Ref<engine::Transform> player;

  /// Pulls `cube` to `player` in two linear moves (nothing without a live player).
  void MoveCollectCubeToPlayer(engine::GameObject* cube);

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<MagnetGameObject>& d);

  /// A touched "CollectCube" object is pulled in.
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace stackrunner
