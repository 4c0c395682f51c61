// TweenControl: entrance animations of interface decorations.
//
// move:  p = the local position; local position = start; tween it to p over `time` with
//        `ease` in game time.
// scale: v = the local scale; local scale = 0; a tween of the scale's z to 0 over `delayTime`
//        (game time) holds it at zero; on its completion local scale = start and a tween to v
//        over `time` with `ease` in real time.
// The tween library stops these when the object is deactivated; the next activation then
// aims at the pose the interrupted entrance was heading for (see the header).

#include "game/ui/panels/TweenControl.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace stackrunner {

void TweenControl::OnEnable() {
  engine::Transform* t = GetTransform();
  if (entering_) step_.Kill();  // the interrupted entrance, if the library has not yet
  switch (type) {
    case TypeTween::move: {
      if (!entering_) rest_ = t->LocalPosition();
      entering_ = true;
      t->SetLocalPosition(start);
      step_ = engine::Tween::MoveLocal(t, rest_, time).SetEase(ease).OnComplete([this] {
        entering_ = false;
      });
      break;
    }
    case TypeTween::scale: {
      if (!entering_) rest_ = t->LocalScale();
      entering_ = true;
      t->SetLocalScale(glm::vec3(0.f));
      step_ = engine::Tween::ScaleZ(t, 0.f, delayTime).OnComplete([this, t] {
        t->SetLocalScale(start);
        step_ =
            engine::Tween::Scale(t, rest_, time).SetEase(ease).SetUpdate(true).OnComplete([this] {
              entering_ = false;
            });
      });
      break;
    }
    default:
      break;
  }
}

void TweenControl::_DoMove() {
  if (type != TypeTween::move) return;
  engine::Tween::MoveLocal(GetTransform(), end, time).SetEase(ease);
}

void TweenControl::Describe(engine::TypeDescriptor<TweenControl>& d) {
  // Content files name the component with "type", so this field is written "tweenType".
  d.Field("tweenType", &TweenControl::type);
  d.Field("time", &TweenControl::time).Range(0.0, 60.0);
  d.Field("delayTime", &TweenControl::delayTime).Range(0.0, 60.0);
  d.Field("ease", &TweenControl::ease);
  d.Field("start", &TweenControl::start);
  d.Field("end", &TweenControl::end);
}

}  // namespace stackrunner
