/*
 * Sweeps the object around a home position that Awake stores once and both OnEnable and OnDisable
 * reuse.
 */
#include "game/ui/HandSlide.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace stackrunner {

void HandSlide::Awake() {
  home_ = GetTransform()->LocalPosition();
}

void HandSlide::OnEnable() {
  engine::Transform* transform = GetTransform();
  // The loop never ends by itself, so one left from an earlier activation would compete with the
  // new one. With home x 0 and `distance` 160, a sweep runs from -160 to 160.
  engine::Tween::Kill(transform);
  transform->SetLocalPosition(home_ - glm::vec3(distance, 0.f, 0.f));
  engine::Tween::MoveLocal(transform, home_ + glm::vec3(distance, 0.f, 0.f), sweepSeconds)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(true);
}

void HandSlide::OnDisable() {
  GetTransform()->SetLocalPosition(home_);
}

void HandSlide::Describe(engine::TypeDescriptor<HandSlide>& d) {
  d.Field("distance", &HandSlide::distance).Range(0.0, 2000.0);
  d.Field("sweepSeconds", &HandSlide::sweepSeconds).Range(0.05, 60.0);
}

}  // namespace stackrunner
