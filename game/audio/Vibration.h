#pragma once
/// Vibration: the short buzzes of the moments that matter in a run, through the device's
/// vibrator (engine::Platform::Vibrate; on the web the browser's vibration call, elsewhere
/// nothing), while the player's "Vibration" setting is on. The setting is saved like the
/// volumes: 1 on, 0 off, on when absent; the settings panel switches it.
///
/// | moment | pattern, milliseconds (on, off, on...) |
/// |---|---|
/// | a cube knocked out of the stack | 25 |
/// | the stack hits a wall | 60 |
/// | a run won | 40, 60, 40, 60, 120 |
/// | a run lost | 250, 90, 250 |

#include <vector>

namespace stackrunner {

class Vibration {
 public:
  Vibration() = delete;

  enum class Moment { CubeLost, WallHit, Win, Lose };

  /// The saved setting: "Vibration" is not 0 (absent: on).
  static bool IsOn();
  /// Saves "Vibration" (1 or 0) and flushes the store at once.
  static void SetOn(bool on);
  /// Vibrates the moment's pattern when the setting is on.
  static void Play(Moment moment);
  /// The pattern of `moment`, milliseconds.
  static const std::vector<int>& Pattern(Moment moment);
};

}  // namespace stackrunner
