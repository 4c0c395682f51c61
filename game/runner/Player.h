#pragma once
/// Player: the runner's contact handler, on the trigger volume around the stack. It turns
/// what the volume touches on the track into calls on the runner, by the touched object's tag:
/// walls start the stack check, cubes, coins, gems and magnets are collected, turn and speed
/// zones steer, lava burns, bridges hold the stack, the finish line, ladder steps and the end
/// of the track close the run, checkpoint flags save it when left, and ground pieces keep the
/// centre line while they are touched. A turn zone turns the runner once: touched again (the
/// zone reaches across the road's edge and into the first metres of the next straight, where
/// a runner steering hard after the turn comes back over it) it does nothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Collider;
class GameObject;
}  // namespace engine

namespace stackrunner {

class PlayerMoverment;

class Player : public engine::Component {
 public:
  const char* TypeName() const override { return "Player"; }

  /// Editor: the runner this volume belongs to.
  engine::Ref<PlayerMoverment> playerMoverment;

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<Player>& d);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Ref<engine::GameObject> turnZoneTaken_;  // the turn zone that gave the latest turn
};

}  // namespace stackrunner
