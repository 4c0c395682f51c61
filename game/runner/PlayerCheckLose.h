#pragma once
/// PlayerCheckLose: the trigger volume at the runner's body, above the stack. It meets a wall
/// only when the wall is higher than the stack, and then loses the run, at most once per
/// runner and never after the finish line.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Collider;
}  // namespace engine

namespace stackrunner {

class PlayerMoverment;

class PlayerCheckLose : public engine::Component {
 public:
  const char* TypeName() const override { return "PlayerCheckLose"; }

  /// Editor: the runner this volume belongs to.
  engine::Ref<PlayerMoverment> playerMoverment;
  /// Set once this volume has lost the run.
  bool lose = false;

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<PlayerCheckLose>& d);

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace stackrunner
