#include "game/track/CylinderBarrier.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"

namespace stackrunner {

void CylinderBarrier::Start() {
  RotateBarrier();
}

void CylinderBarrier::RotateBarrier() {
  if (!(duration > 0.f)) {
    engine::Log::Warning("CylinderBarrier: [" + GetGameObject()->Name() + "] duration " +
                         std::to_string(duration) + " is not positive, not rotating");
    return;
  }
  // Beyond360 with a relative end turns the whole +360 instead of the (empty) shortest way;
  // incremental loops keep adding a turn, so the spin never jumps back.
  engine::Tween::RotateLocal(GetTransform(), glm::vec3(0.f, 360.f, 0.f), duration,
                             engine::RotateMode::Beyond360)
      .SetRelative()
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Incremental);
}

void CylinderBarrier::Describe(engine::TypeDescriptor<CylinderBarrier>& d) {
  d.Field("duration", &CylinderBarrier::duration);
}

}  // namespace stackrunner
