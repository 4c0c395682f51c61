/*
 * Builds a TweenState for each kind of tween and hands it to the current TweenManager, which keeps
 * and advances it. Creation runs in a fixed order: Make sets kind, duration and easing, the public
 * method adds the end value and any callbacks, and Start checks the target, ties the tween to it
 * and adds it. Transform tweens pass through StartTransform first. The control and query methods
 * forward to the manager and keep nothing here.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenState.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// For calls that make no sense without a manager. The assert is gone when NDEBUG is defined, so
// callers still have to handle nullptr; queries use TweenManager::Current() directly and fall back
// quietly.
TweenManager* Manager() {
  TweenManager* m = TweenManager::Current();
  assert(m != nullptr &&
         "no tween manager: construct an engine::Engine (it registers one) before tweening");
  return m;
}

// A component counts as living on its game object. Any other kind of object yields nullptr, and
// Start then checks only the target itself.
GameObject* HostOf(Object* target) {
  if (auto* c = dynamic_cast<Component*>(target)) return c->GetGameObject();
  return dynamic_cast<GameObject*>(target);
}

TweenState Make(TweenKind kind, float seconds) {
  TweenState s;
  s.kind = kind;
  s.duration = seconds > 0.f ? seconds : 0.f;  // also turns NaN into 0
  TweenManager* m = TweenManager::Current();
  // The default easing is copied now, so a later SetDefaultEase leaves this tween alone. A missing
  // manager is tolerated here because Start deals with it.
  s.ease = m != nullptr ? m->DefaultEase() : Ease::OutQuad;
  return s;
}

// Ties the tween to `target` (nullptr: none) and hands it to the manager.
TweenHandle Start(TweenState s, Object* target, const char* what) {
  TweenManager* m = Manager();
  if (m == nullptr) return {};
  if (target != nullptr) {
    GameObject* host = HostOf(target);
    // The host is checked as well as the target: a component that is itself intact must not start
    // a tween on an object that is inactive or being destroyed.
    if (target->IsDestroying() ||
        (host != nullptr && (host->IsDestroying() || !host->ActiveInHierarchy()))) {
      Log::Warning(std::string("Tween: [") + target->Name() + "] " + what +
                   " on an inactive or destroyed object, no tween started");
      return {};
    }
    // Set only when a target was given, so a tween that never had one can be told apart from one
    // whose target is gone.
    s.hasTarget = true;
    s.target = Ref<Object>(target);
    if (host != nullptr) s.host = Ref<GameObject>(host);
  }
  return m->Add(std::move(s));
}

TweenHandle StartTransform(TweenState s, Transform* transform, const char* what) {
  // This has to be caught before Start, which takes a null target to mean a tween without an owner
  // and would add one that has no transform to move.
  if (transform == nullptr) {
    Log::Warning(std::string("Tween: ") + what + " on a missing transform, no tween started");
    return {};
  }
  s.transform = transform;
  return Start(std::move(s), transform, what);
}

}  // namespace

TweenHandle Tween::Move(Transform* transform, const glm::vec3& to, float seconds) {
  TweenState s = Make(TweenKind::WorldPosition, seconds);
  s.endValue = glm::vec4(to, 0.f);
  return StartTransform(std::move(s), transform, "Move");
}

TweenHandle Tween::MoveLocal(Transform* transform, const glm::vec3& to, float seconds) {
  TweenState s = Make(TweenKind::LocalPosition, seconds);
  s.endValue = glm::vec4(to, 0.f);
  return StartTransform(std::move(s), transform, "MoveLocal");
}

TweenHandle Tween::RotateLocal(Transform* transform, const glm::vec3& degrees, float seconds,
                               RotateMode mode) {
  TweenState s = Make(TweenKind::LocalRotation, seconds);
  s.endValue = glm::vec4(degrees, 0.f);
  s.rotateMode = mode;
  return StartTransform(std::move(s), transform, "RotateLocal");
}

TweenHandle Tween::Scale(Transform* transform, const glm::vec3& to, float seconds) {
  TweenState s = Make(TweenKind::LocalScale, seconds);
  s.endValue = glm::vec4(to, 0.f);
  return StartTransform(std::move(s), transform, "Scale");
}

TweenHandle Tween::Scale(Transform* transform, float to, float seconds) {
  return Scale(transform, glm::vec3(to), seconds);
}

TweenHandle Tween::ScaleAxis(Transform* transform, int axis, float to, float seconds) {
  assert(axis >= 0 && axis <= 2 && "ScaleAxis takes axis 0 (x), 1 (y) or 2 (z)");
  TweenState s = Make(TweenKind::LocalScaleAxis, seconds);
  // Keeps the axis in range where the assert is compiled out: axis 5 would then scale z.
  s.axis = std::clamp(axis, 0, 2);
  // The single value goes into x whichever axis is chosen; scaling y to 3 stores (3, 0, 0, 0) with
  // axis 1.
  s.endValue = glm::vec4(to, 0.f, 0.f, 0.f);
  return StartTransform(std::move(s), transform, "ScaleAxis");
}

TweenHandle Tween::MovePath(Transform* transform, const TweenPath& path, float seconds) {
  TweenState s = Make(TweenKind::Path, seconds);
  // One extra place for the start point, which occupies index 0 ahead of the way-points.
  s.path.reserve(path.wayPoints.size() + 1);
  s.path.push_back(glm::vec3(0.f));  // the start, read when the tween begins
  for (const glm::vec3& p : path.WorldWayPoints()) s.path.push_back(p);
  return StartTransform(std::move(s), transform, "MovePath");
}

TweenHandle Tween::WidgetColor(Graphic* graphic, const glm::vec4& to, float seconds) {
  // Checked here for the same reason as in StartTransform: Start would accept the null target, and
  // the lambdas below would then dereference it.
  if (graphic == nullptr) {
    Log::Warning("Tween: WidgetColor on a missing widget, no tween started");
    return {};
  }
  TweenState s = Make(TweenKind::Custom, seconds);
  // The tween belongs to the widget, so these run only while it lives.
  s.getter = [graphic] { return graphic->color; };
  s.setter = [graphic](const glm::vec4& c) { graphic->color = c; };
  s.endValue = to;
  return Start(std::move(s), graphic, "WidgetColor");
}

TweenHandle Tween::ToVector(Object* target, std::function<glm::vec4()> getter,
                            std::function<void(const glm::vec4&)> setter, const glm::vec4& endValue,
                            float seconds) {
  // To wraps only non-empty functions, so an empty one arrives here still empty and this assert
  // can catch it. Wrapped regardless, it would fail only when first called.
  assert(getter && setter && "Tween::To needs a getter and a setter");
  TweenState s = Make(TweenKind::Custom, seconds);
  s.getter = std::move(getter);
  s.setter = std::move(setter);
  s.endValue = endValue;
  return Start(std::move(s), target, "To");
}

TweenHandle Tween::Float(Object* target, float from, float to, float seconds,
                         std::function<void(float)> onUpdate) {
  TweenState s = Make(TweenKind::Custom, seconds);
  // The start is given by the caller, so no getter is set, unlike in the other Custom tweens.
  s.hasFixedFrom = true;
  s.fixedFrom = glm::vec4(from, 0.f, 0.f, 0.f);
  s.endValue = glm::vec4(to, 0.f, 0.f, 0.f);
  // An empty onUpdate leaves the setter empty too; wrapping it would throw std::bad_function_call
  // on the first update.
  if (onUpdate) s.setter = [f = std::move(onUpdate)](const glm::vec4& v) { f(v.x); };
  return Start(std::move(s), target, "Float");
}

TweenHandle Tween::Delay(Object* target, float seconds, std::function<void()> action) {
  TweenState s = Make(TweenKind::Callback, seconds);
  s.ease = Ease::Linear;
  // The wait is the tween's duration and the action its completion, so killing the tween without
  // completing it also drops the action.
  s.onComplete = std::move(action);
  return Start(std::move(s), target, "Delay");
}

int Tween::Kill(const Object* target, bool complete) {
  TweenManager* m = TweenManager::Current();
  // Without a manager there can be no tweens, so 0 is the true answer and no assert is needed.
  return m != nullptr ? m->KillTarget(target, complete) : 0;
}

void Tween::KillAll() {
  if (TweenManager* m = TweenManager::Current()) m->KillAll();
}

bool Tween::IsTweening(const Object* target) {
  TweenManager* m = TweenManager::Current();
  return m != nullptr && m->HasTweens(target);
}

int Tween::ActiveCount() {
  TweenManager* m = TweenManager::Current();
  return m != nullptr ? m->ActiveCount() : 0;
}

Ease Tween::DefaultEase() {
  TweenManager* m = TweenManager::Current();
  // The fallback must stay the same as the one in Make, or this would report an easing that new
  // tweens do not get.
  return m != nullptr ? m->DefaultEase() : Ease::OutQuad;
}

void Tween::SetDefaultEase(Ease ease) {
  // Goes through Manager() because, without one, the setting would be lost; the assert makes that
  // visible.
  if (TweenManager* m = Manager()) m->SetDefaultEase(ease);
}

}  // namespace engine
