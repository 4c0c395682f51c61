#pragma once
/// The option kinds a tween takes besides its easing: how it loops and how a rotation
/// tween turns.

namespace engine {

/// How a looping tween starts each loop after the first.
enum class LoopType {
  Restart,      ///< jumps back to the start value and plays again
  Yoyo,         ///< plays backwards, then forwards again (one loop per direction)
  Incremental,  ///< plays again from where the last loop ended, adding the change once more
};

/// How a rotation tween gets from its start to its end angles.
enum class RotateMode {
  Shortest,   ///< the shortest turn between the two orientations (never beyond 180 degrees)
  Beyond360,  ///< the Euler angles themselves are interpolated: the full delta is turned,
              ///< beyond 360 degrees if asked, without wrapping to the shorter way
};

}  // namespace engine
