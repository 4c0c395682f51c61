#pragma once
/// FirstPlayData: the values written on the first launch, and the repairs made on every launch.
/// GameManager::SetFirstPlayData forwards to Apply once per launch, when it starts.

#include <cstdint>
#include <vector>

namespace stackrunner {

class FirstPlayData {
 public:
  FirstPlayData() = delete;

  /// Number of skins in the first-launch "SkinOwn" array (skin 0 owned, the rest not).
  static constexpr int kFirstLaunchSkinCount = 11;

  /// 1. When "FirstPlay" reads 0: "SoundVolume" 1.0, "MusicVolume" 1.0, "FirstPlay" 1,
  ///    "MaxCubeBonus" 3, "MaxBallNum" 1, "CurrentLevel" 1, "CurrentLevelUI" 1.
  /// 2. When "SkinOwn" is absent: the 11-element array 1, 0, ..., 0.
  /// 3. When "MaxBallNum" is absent: 1.
  /// 4. Saves the store. Steps 2 and 3 run on every launch.
  static void Apply();

  /// The first-launch "SkinOwn" array.
  static std::vector<int32_t> FirstLaunchSkinOwn();
};

}  // namespace stackrunner
