#pragma once
/// TweenHandle: names one started tween. Its setters configure the tween and return the
/// handle again, so calls chain:
///   Tween::MoveLocal(t, to, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
/// A handle is a small value (copy it freely). Once its tween has completed or was killed,
/// every call on it does nothing and IsActive() is false; a handle never reaches another
/// tween that later reuses the same storage.

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

struct TweenState;

class TweenHandle {
 public:
  /// An empty handle (no tween): IsActive() is false, setters do nothing.
  TweenHandle() = default;
  TweenHandle(uint32_t manager, uint32_t index, uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  /// Easing curve (default: Tween::DefaultEase() when the tween was made).
  TweenHandle SetEase(Ease ease) const;
  /// Number of loops (1 plays once, -1 loops without end; 0 counts as 1) and their kind.
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // SetDelay, SetUpdate and SetRelative act only before the tween begins (chain them at once).

  /// Seconds to wait, once, before the tween reads its start value and begins.
  TweenHandle SetDelay(float seconds) const;
  /// true: runs in real (unscaled) time, also while the time scale is 0; false (default):
  /// scaled game time.
  TweenHandle SetUpdate(bool unscaled) const;
  /// true: the end value is a change added to the start value (read when it begins).
  TweenHandle SetRelative(bool relative = true) const;
  /// Runs once the last loop has finished (also on Kill(true)); never when the tween is
  /// killed without completing or its target is destroyed or deactivated.
  TweenHandle OnComplete(std::function<void()> action) const;

  /// True from creation until the tween completes or is killed.
  bool IsActive() const;
  /// Stops the tween; with `complete` it first jumps to its end value and runs its
  /// completion (an endless tween jumps to the end of its current loop).
  void Kill(bool complete = false) const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const TweenHandle&) const = default;

 private:
  TweenState* State() const;

  uint32_t manager_ = 0;  ///< id of the tween manager that owns it; 0: none
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
