#pragma once
/// KeySave: the keys of everything the game remembers between launches, in the engine's
/// preference store. Each constant is named exactly like its key text.
///
/// | key | type | first launch | read when absent | range |
/// |---|---|---|---|---|
/// | FirstPlay | int | 1 | 0 | 0..1 |
/// | Gold | int | absent | 0 (coins; only grows) | 0..2147483647 |
/// | Gem | int | absent | 0 | 0..2147483647 |
/// | CubeBonus | int | absent | 0 (add-cube uses left this run) | -1000000..1000000 |
/// | MaxCubeBonus | int | 3 | 0 | -1000000..1000000 |
/// | CurrentLevel | int | 1 | 0 (the level controller reads 1) | -1000000..1000000 |
/// | StartCubeNumber | int | absent | 0 | 0..100 |
/// | MusicVolume | float | 1.0 | 0.0 | - |
/// | SoundVolume | float | 1.0 | 0.0 (the sound manager reads 1.0) | - |
/// | IsTutAddCube | int | absent | 0 | 0..1 |
/// | IsTutShootBall | int | absent | 0 | 0..1 |
/// | CurrentLevelUI | int | 1 | 0 | -1000000..1000000 |
/// | BallNum | int | absent | 0 | -1000000..1000000 |
/// | MaxBallNum | int | 1 | 0 | -1000000..1000000 |
/// | CurrentSkin | int | absent | 0 | 0..1000 |
/// | SkinOwn | int array (ArrayPrefs) | 1 then ten 0 | empty | - |
/// | CurPercentLoadSkin | int | absent | 0 (percent) | 0..100 |
/// | Vibration | int | absent | 0 (Vibration reads 1: on) | 0..1 |

#include <string>

namespace stackrunner {

class KeySave {
 public:
  KeySave() = delete;

  static inline const std::string FirstPlay = "FirstPlay";
  static inline const std::string Gold = "Gold";
  static inline const std::string Gem = "Gem";
  static inline const std::string CubeBonus = "CubeBonus";
  static inline const std::string MaxCubeBonus = "MaxCubeBonus";
  static inline const std::string CurrentLevel = "CurrentLevel";
  static inline const std::string StartCubeNumber = "StartCubeNumber";
  static inline const std::string MusicVolume = "MusicVolume";
  static inline const std::string SoundVolume = "SoundVolume";
  static inline const std::string IsTutAddCube = "IsTutAddCube";
  static inline const std::string IsTutShootBall = "IsTutShootBall";
  static inline const std::string CurrentLevelUI = "CurrentLevelUI";
  static inline const std::string BallNum = "BallNum";
  static inline const std::string MaxBallNum = "MaxBallNum";
  static inline const std::string CurrentSkin = "CurrentSkin";
  static inline const std::string SkinOwn = "SkinOwn";
  static inline const std::string CurPercentLoadSkin = "CurPercentLoadSkin";
  static inline const std::string Vibration = "Vibration";

  /// Gives every whole-number key above its range (engine::Prefs::SetIntRange), so a store
  /// damaged or edited by hand reads as values the game's sums can hold: coins at their
  /// top stay there instead of wrapping, a huge level number cannot overflow the level bar.
  static void RegisterRanges();
};

}  // namespace stackrunner
