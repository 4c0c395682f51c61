#pragma once
/// FrameClock: turns the wall-clock time between two frames into the frame time a player
/// steps the engine with. A display shows frames at a steady rate with a little jitter; the
/// clock steps each such frame with one and the same frame time, the display's period (the
/// exact 1/N of the common rates, 30 to 144 Hz, when the measured rate is within 1 % of one),
/// so that a recorded session is mostly runs of equal frames (a byte per run on the input
/// tape, docs/REPLAYS.md) and the motion is free of the jitter. A frame that took clearly
/// longer (a dropped frame, a stall) is stepped with its own time, capped; the game's clock
/// may run up to 1 % off the wall's on a display whose rate is near a common one.
/// Frame times that are not a common period are whole numbers of 1/10000 s, as the tape
/// stores them most compactly.

namespace engine {

class FrameClock {
 public:
  static constexpr long kTicksPerSecond = 10000;

  /// The frame time to step with after `wallSeconds` of wall-clock time, at most
  /// `maxSeconds`.
  float Next(double wallSeconds, double maxSeconds);

  /// The display period the clock follows now (0 before the first frame).
  double Period() const { return period_; }

 private:
  void Follow(double wallSeconds);

  double average_ = 0.0;  // the wall's recent frame time, a running average
  double period_ = 0.0;
  float periodStep_ = 0.f;
  int offRate_ = 0;  // frames in a row far from the average
};

}  // namespace engine
