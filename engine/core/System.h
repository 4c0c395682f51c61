#pragma once
/// An engine system (physics, tweens, input...) that the frame calls in its phases.

namespace engine {

class Component;

class System {
 public:
  virtual ~System() = default;
  /// Phase 3: sample input and deliver pointer events.
  virtual void SampleInput() {}
  /// Phase 4: one fixed step of `dt` scaled seconds, then its contact events.
  virtual void FixedStep(float /*dt*/) {}
  /// Phase 7: advance tweens and run their completions.
  virtual void AdvanceTweens() {}
  /// After the frame's destruction, just before rendering: state the renderer draws from
  /// (trail points, particles, audio voices) is brought up to date with the frame's
  /// final positions.
  virtual void LateFrame() {}
  /// A component's object was deactivated or the component is being destroyed (called at
  /// once, with its disable hook): drop what it hosts without running it.
  virtual void OnComponentDeactivated(Component& /*component*/) {}
  /// After a scene's objects were destroyed (before the next scene is created).
  virtual void OnSceneUnloaded() {}
};

}  // namespace engine
