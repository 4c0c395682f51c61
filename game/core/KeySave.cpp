/*
 * Hands Prefs a table of limits with one row per int key, leaving out the two float volumes and
 * the SkinOwn array.
 */
#include "game/core/KeySave.h"

#include <limits>

#include "engine/prefs/Prefs.h"

namespace stackrunner {

void KeySave::RegisterRanges() {
  constexpr int kMost = std::numeric_limits<int>::max();
  const struct {
    // Binding by reference copies no strings, and is sound because the keys are static members
    // that outlive this local table.
    const std::string& key;
    int min, max;
  } ranges[] = {
      {FirstPlay, 0, 1},
      {Gold, 0, kMost},
      {Gem, 0, kMost},
      {CubeBonus, -1000000, 1000000},
      {MaxCubeBonus, -1000000, 1000000},
      {CurrentLevel, -1000000, 1000000},
      {StartCubeNumber, 0, 100},
      {IsTutAddCube, 0, 1},
      {IsTutShootBall, 0, 1},
      {CurrentLevelUI, -1000000, 1000000},
      {BallNum, -1000000, 1000000},
      {MaxBallNum, -1000000, 1000000},
      {CurrentSkin, 0, 1000},
      {CurPercentLoadSkin, 0, 100},
      {Vibration, 0, 1},
  };
  for (const auto& r : ranges) engine::Prefs::SetIntRange(r.key, r.min, r.max);
}

}  // namespace stackrunner
