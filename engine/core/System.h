#pragma once
/// An engine system (physics, tweens, input...) that the frame calls in its phases.

namespace engine {

class System {
 public:
  virtual ~System() = default;
  /// Phase 3: sample input and deliver pointer events.
  virtual void SampleInput() {}
  /// Phase 4: one fixed step of `dt` scaled seconds, then its contact events.
  virtual void FixedStep(float /*dt*/) {}
  /// Phase 7: advance tweens and run their completions.
  virtual void AdvanceTweens() {}
  /// After a scene's objects were destroyed (before the next scene is created).
  virtual void OnSceneUnloaded() {}
};

}  // namespace engine
