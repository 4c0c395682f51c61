#pragma once
/// TweenManager: the engine system that owns and advances every tween (phase 7 of the
/// frame). Game code uses the Tween facade (Tween.h); this is its back end.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/System.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenState.h"

namespace engine {

class Component;
class Object;
struct TimeState;

class TweenManager : public System {
 public:
  explicit TweenManager(const TimeState& time);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The current engine's tween manager; nullptr when there is no engine.
  static TweenManager* Current();
  /// The live manager with this id, when it is the current engine's; else nullptr.
  static TweenManager* Find(uint32_t id);

  /// Starts a tween described by `state` (its timing fields and what it drives); it is
  /// first advanced in the next tween phase.
  TweenHandle Add(TweenState state);
  /// The record of a live tween, or nullptr.
  TweenState* Get(uint32_t index, uint32_t generation);
  /// Stops one tween (see TweenHandle::Kill).
  void Kill(uint32_t index, uint32_t generation, bool complete);
  /// Stops every tween whose target is `target` and, when `target` is a game object, every
  /// tween whose target is one of its components. Returns how many were stopped.
  int KillTarget(const Object* target, bool complete);
  /// Stops every tween without completing it.
  void KillAll();
  /// True when a live tween has `target` as its target.
  bool HasTweens(const Object* target) const;
  /// Number of live tweens.
  int ActiveCount() const { return activeCount_; }

  Ease DefaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
  uint32_t Id() const { return id_; }

  // System phases.
  void AdvanceTweens() override;
  void OnComponentDeactivated(Component& component) override;

 private:
  bool Alive(uint32_t index, uint32_t generation) const;
  bool TargetUsable(const TweenState& s) const;
  double Elapsed(const TweenState& s) const;
  void Begin(TweenState& s);
  /// Writes the value at `elapsed` seconds (with `toLoopEnd`: at the end of that loop).
  void ApplyAt(TweenState& s, double elapsed, bool toLoopEnd);
  /// Writes the end value, frees the slot, then runs the completion.
  void Finish(uint32_t index, uint32_t generation);
  void Free(TweenState& s, uint32_t index);
  /// Counts (`by` +1) or uncounts (-1) a live tween on its target's and host's life tokens
  /// (LifeToken::tweensAimed, tweensHosted): a deactivated component without any (nearly
  /// all of them, when a map is destroyed) is answered without a scan, and counting
  /// allocates nothing.
  void CountTokens(const TweenState& s, int by);
  /// Releases the callbacks of freed slots and makes them reusable (not while user code of
  /// a tween runs).
  void Recycle();

  const TimeState& time_;
  uint32_t id_;
  std::deque<TweenState> slots_;  // a deque: records keep their address as it grows
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> retired_;  // freed, waiting for Recycle
  struct Order {
    uint32_t index;
    uint32_t generation;
  };
  std::vector<Order> order_;  // live tweens in creation order (stale entries until compacted)
  uint64_t pass_ = 0;
  bool advancing_ = false;
  int userDepth_ = 0;  // user callbacks of tweens on the stack
  int activeCount_ = 0;
  Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace engine
