/*
 * Binds the step's multiplier to the content field named "ladderNumber".
 */
#include "game/track/LadderCollider.h"

#include "engine/content/TypeDescriptor.h"

namespace stackrunner {

void LadderCollider::Describe(engine::TypeDescriptor<LadderCollider>& d) {
  d.Field("ladderNumber", &LadderCollider::ladderNumber);
}

}  // namespace stackrunner
