#pragma once
/// Game time: scaled and real (unscaled) frame time and totals, time scale, frame count.
/// Read through the static facade `Time`; the engine owns the state.

#include <cstdint>

namespace engine {

/// Fixed physics step, seconds of scaled time.
inline constexpr float kFixedDeltaTime = 0.02f;
/// Longest frame the engine accepts, seconds; longer frames are clamped (a stall never
/// makes the physics jump through walls).
inline constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

struct TimeState {
  float deltaTime = 0.f;          ///< scaled seconds of this frame
  float unscaledDeltaTime = 0.f;  ///< real seconds of this frame
  double time = 0.0;              ///< scaled seconds since start
  double unscaledTime = 0.0;      ///< real seconds since start
  float timeScale = 1.f;
  int64_t frameCount = 0;  ///< frames stepped so far, this one included
  bool inFixedStep = false;
};

class Time {
 public:
  /// Scaled seconds of the current frame (the fixed step while physics runs).
  static float DeltaTime();
  static float UnscaledDeltaTime();
  /// Scaled seconds since start.
  static float TimeSinceStart();
  static double TimeSinceStartPrecise();
  static float UnscaledTime();
  static double UnscaledTimePrecise();
  static float TimeScale();
  /// Sets the time scale (clamped at 0); 0 pauses scaled time, physics and scaled waits.
  static void SetTimeScale(float scale);
  static int64_t FrameCount();
  static float FixedDeltaTime() { return kFixedDeltaTime; }
};

}  // namespace engine
