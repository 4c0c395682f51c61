#pragma once
/// LadderCollider: a step of the reward ladder behind the finish line (tagged
/// "LadderCollider"). It only carries the step's multiplier, which the runner's contact
/// handler reads as it climbs; 20 is the top of the ladder.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeDescriptor;
}

namespace stackrunner {

class LadderCollider : public engine::Component {
 public:
  const char* TypeName() const override { return "LadderCollider"; }

  /// Multiplier of the top step.
  static constexpr int kTopLadderNumber = 20;

  /// Editor: the reward multiplier of this step.
  int ladderNumber = 1;

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<LadderCollider>& d);
};

}  // namespace stackrunner
