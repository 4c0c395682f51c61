#pragma once
/// FinishLine: the finish line's end effect. While the finish line exists it listens for
/// `Win` on the bus and then shows its effect. When it is destroyed (with its map) it removes
/// every `Win` listener from the bus, those of other components included; the gameplay
/// screen registers its own again whenever it rebuilds the map.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class ParticleSystem;
}  // namespace engine

namespace stackrunner {

class FinishLine : public engine::Component {
 public:
  const char* TypeName() const override { return "FinishLine"; }

  /// Editor: the end effect, on an object that stays inactive until the run is won.
  engine::Ref<engine::ParticleSystem> particleSystemEnd;

  /// Makes the effect's object active (it plays as it wakes).
  void PlayEnd();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<FinishLine>& d);

  /// Registers the `Win` listener that calls PlayEnd. At the start step rather than at
  /// creation, so a map rebuilt in the frame its predecessor is destroyed keeps the listener.
  void Start() override;
  /// Removes every `Win` listener from the bus (when a bus is live).
  void OnDestroy() override;
};

}  // namespace stackrunner
