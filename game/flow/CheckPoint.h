#pragma once
/// CheckPoint: a checkpoint flag's trigger volume (tagged "CheckPoint"). The first time the
/// runner's body (tag "Player") enters it, the flag is raised: checkpoint sound, a
/// `CheckPoint` post on the bus, the flag's particles, and a 0.2 s turn of FlagParent back
/// to upright. Saving the checkpoint happens when the runner leaves the volume (runner code).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class GameObject;
class ParticleSystem;
class Collider;
}  // namespace engine

namespace stackrunner {

class CheckPoint : public engine::Component {
 public:
  const char* TypeName() const override { return "CheckPoint"; }

  /// Seconds the flag takes to turn upright.
  static constexpr float kRaiseSeconds = 0.2f;

  /// Editor: the flag object that is raised (turned to Euler angles 0, 0, 0).
  engine::Ref<engine::GameObject> FlagParent;
  /// Editor: played when the flag is raised.
  engine::Ref<engine::ParticleSystem> particleSystemFlag;
  /// True once the flag has been raised.
  bool oneTime = false;

  /// Raises the flag (sound, bus post, oneTime, particles, tween).
  void TurnOnFlag();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<CheckPoint>& d);

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace stackrunner
