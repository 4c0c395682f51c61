#pragma once
/// CylinderBarrier: a barrier on the track that spins about its local vertical axis, one full
/// turn every `duration` seconds of game time, for as long as it exists.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeDescriptor;
}

namespace stackrunner {

class CylinderBarrier : public engine::Component {
 public:
  const char* TypeName() const override { return "CylinderBarrier"; }

  /// Editor: seconds per full turn (must be positive).
  float duration = 4.f;

  /// Starts the endless spin: +360 degrees of local yaw per `duration` seconds, linear, in
  /// scaled time, each loop adding another full turn. A duration that is not positive is
  /// logged and the barrier stays still.
  void RotateBarrier();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<CylinderBarrier>& d);

  /// Runs RotateBarrier (once the barrier is in the scene and active).
  void Start() override;
};

}  // namespace stackrunner
