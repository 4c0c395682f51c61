#pragma once
/// Tween: the tween library's facade. A tween moves one value from where it is to an end
/// value over a duration, along an easing curve, in game or real time.
///
///   Tween::MoveLocal(transform, {0, 2, 0}, 0.5f)           // local position, 0.5 s
///       .SetEase(Ease::OutBack)                              // curve (default OutQuad)
///       .SetLoops(-1, LoopType::Yoyo)                        // count (-1 endless), kind
///       .SetDelay(0.2f)                                      // seconds before it begins
///       .SetUpdate(true)                                     // real time (runs at scale 0)
///       .OnComplete([] { ... });                             // after the last loop
///   Tween::RotateLocal(t, {0, 360, 0}, 4.f, RotateMode::Beyond360)
///       .SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
///   Tween::WidgetColor(text, endColour, 2.f);               // a widget's colour
///   Tween::To(sun, [sun] { return sun->intensity; },         // any float or glm vector
///             [sun](const float& v) { sun->intensity = v; }, 0.f, 2.f);
///   Tween::Kill(object);            // stops its tweens, no completion
///   Tween::Kill(object, true);      // jumps them to their end and runs their completion
///   TweenHandle h = Tween::Delay(this, 1.f, [] { ... });  h.Kill();  h.IsActive();
///
/// Rules
/// - The start value is read when the tween begins: in the first tween phase (phase 7 of
///   the frame) after its delay. A relative end value is added to it then.
/// - Every tween has a target: the transform it moves, or the object given to To, Float and
///   Delay (nullptr for none). The tween belongs to it: when the target is destroyed, or
///   its game object deactivated, the tween stops at once without its completion, and does
///   not come back when the object is activated again. A tween cannot be started on an
///   inactive or dying object (logged; the handle is empty). Tweens without a target run
///   until they finish or are killed, across scene loads.
/// - Scaled tweens (the default) follow game time and stand still at time scale 0;
///   SetUpdate(true) tweens follow real time. Delay and loops use the tween's own clock.
/// - Tweens advance in phase 7, in creation order (a later tween of the same value wins),
///   and their completions run there. A tween started during phase 7 first moves in the
///   next frame. Time is counted from the frame a tween is started in, as for routines.
/// - A finished tween lands exactly on its end value (Yoyo with an even loop count: on its
///   start value; Incremental: start + loops x change). Duration 0 completes at once.
/// - Custom getters and setters may capture the raw target pointer: the tween calls them
///   only while its target lives.

#include <functional>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

class Graphic;
class Object;
class Transform;
class TweenPath;

namespace tween_detail {
inline glm::vec4 ToVec4(float v) {
  return {v, 0.f, 0.f, 0.f};
}
inline glm::vec4 ToVec4(const glm::vec2& v) {
  return {v, 0.f, 0.f};
}
inline glm::vec4 ToVec4(const glm::vec3& v) {
  return {v, 0.f};
}
inline glm::vec4 ToVec4(const glm::vec4& v) {
  return v;
}
template <class T>
T FromVec4(const glm::vec4& v) {
  if constexpr (std::is_same_v<T, float>)
    return v.x;
  else if constexpr (std::is_same_v<T, glm::vec2>)
    return glm::vec2(v);
  else if constexpr (std::is_same_v<T, glm::vec3>)
    return glm::vec3(v);
  else
    return v;
}
}  // namespace tween_detail

class Tween {
 public:
  // Transform tweens: the transform is the target. Positions in world or parent units.

  /// World position to `to` over `seconds`.
  static TweenHandle Move(Transform* transform, const glm::vec3& to, float seconds);
  /// Local position to `to` over `seconds`.
  static TweenHandle MoveLocal(Transform* transform, const glm::vec3& to, float seconds);
  /// Local rotation to the Euler angles `degrees` (z, x, y order) over `seconds`.
  /// Shortest turns the short way; Beyond360 interpolates the Euler angles read at the
  /// start to `degrees` directly (with SetRelative: by `degrees`, e.g. a full 360 turn).
  static TweenHandle RotateLocal(Transform* transform, const glm::vec3& degrees, float seconds,
                                 RotateMode mode = RotateMode::Shortest);
  /// Local scale to `to` over `seconds`.
  static TweenHandle Scale(Transform* transform, const glm::vec3& to, float seconds);
  /// Local scale to (to, to, to) over `seconds`.
  static TweenHandle Scale(Transform* transform, float to, float seconds);
  /// One local scale axis (0 = x, 1 = y, 2 = z) to `to` over `seconds`; the others stay.
  static TweenHandle ScaleAxis(Transform* transform, int axis, float to, float seconds);
  static TweenHandle ScaleX(Transform* transform, float to, float seconds) {
    return ScaleAxis(transform, 0, to, seconds);
  }
  static TweenHandle ScaleY(Transform* transform, float to, float seconds) {
    return ScaleAxis(transform, 1, to, seconds);
  }
  static TweenHandle ScaleZ(Transform* transform, float to, float seconds) {
    return ScaleAxis(transform, 2, to, seconds);
  }
  /// World position along `path` at constant speed: from where the transform is when the
  /// tween begins through every way-point (taken in world space now) in `seconds`.
  static TweenHandle MovePath(Transform* transform, const TweenPath& path, float seconds);

  /// A widget's colour (Graphic::color, RGBA 0..1) to `to` over `seconds`; the widget is the
  /// target.
  static TweenHandle WidgetColor(Graphic* graphic, const glm::vec4& to, float seconds);

  // Value tweens.

  /// Any float or glm::vec2/3/4 read by `getter` (when it begins) and written by `setter`
  /// every frame until it reaches `endValue`. `target` (may be nullptr) is the object the
  /// tween belongs to.
  template <class T>
  static TweenHandle To(Object* target, std::type_identity_t<std::function<T()>> getter,
                        std::type_identity_t<std::function<void(const T&)>> setter,
                        const T& endValue, float seconds) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
                      std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>,
                  "Tween::To takes float, glm::vec2, glm::vec3 or glm::vec4 values");
    std::function<glm::vec4()> get;
    if (getter) get = [g = std::move(getter)] { return tween_detail::ToVec4(g()); };
    std::function<void(const glm::vec4&)> set;
    if (setter)
      set = [s = std::move(setter)](const glm::vec4& v) { s(tween_detail::FromVec4<T>(v)); };
    return ToVector(target, std::move(get), std::move(set), tween_detail::ToVec4(endValue),
                    seconds);
  }
  /// A float from `from` to `to` over `seconds`, handed to `onUpdate` every frame.
  static TweenHandle Float(Object* target, float from, float to, float seconds,
                           std::function<void(float)> onUpdate);
  /// Waits `seconds`, then runs `action` (as its completion). Loops repeat the wait, and
  /// `action` runs once, after the last.
  static TweenHandle Delay(Object* target, float seconds, std::function<void()> action);

  // Control.

  /// Stops every tween of `target` (and, for a game object, of its components); with
  /// `complete` each first jumps to its end and runs its completion. Returns how many.
  static int Kill(const Object* target, bool complete = false);
  /// Stops every tween, without completions.
  static void KillAll();
  /// True while `target` has a live tween.
  static bool IsTweening(const Object* target);
  /// Number of live tweens.
  static int ActiveCount();
  /// Easing given to new tweens (OutQuad unless changed).
  static Ease DefaultEase();
  static void SetDefaultEase(Ease ease);

 private:
  static TweenHandle ToVector(Object* target, std::function<glm::vec4()> getter,
                              std::function<void(const glm::vec4&)> setter,
                              const glm::vec4& endValue, float seconds);
};

}  // namespace engine
