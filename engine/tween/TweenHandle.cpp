/*
 * Each call looks its tween up afresh through the manager and does nothing when the lookup fails,
 * so a handle holds ids and no pointer that could dangle.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenState.h"

namespace engine {

// Null once the slot is freed, since freeing bumps the generation and the stored one no longer
// matches.
TweenState* TweenHandle::State() const {
  TweenManager* m = TweenManager::Find(manager_);
  return m != nullptr ? m->Get(index_, generation_) : nullptr;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (TweenState* s = State()) s->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  if (TweenState* s = State()) {
    // -5 becomes -1 (endless), 0 becomes 1, 3 stays 3.
    s->loops = loops == 0 ? 1 : std::max(loops, -1);
    s->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  // A negative delay would add to the elapsed time and start the tween partway through.
  if (TweenState* s = State())
    if (!s->begun) s->delay = std::max(seconds, 0.f);
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaled) const {
  if (TweenState* s = State())
    if (!s->begun) s->unscaled = unscaled;
  return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
  // Begin() has by then computed the end value from this flag.
  if (TweenState* s = State())
    if (!s->begun) s->relative = relative;
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> action) const {
  if (TweenState* s = State()) s->onComplete = std::move(action);
  return *this;
}

bool TweenHandle::IsActive() const {
  return State() != nullptr;
}

void TweenHandle::Kill(bool complete) const {
  if (TweenManager* m = TweenManager::Find(manager_)) m->Kill(index_, generation_, complete);
}

}  // namespace engine
