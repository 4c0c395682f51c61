#pragma once
/// LevelRules: checks of a level's play that the form itself cannot make, for the designer of
/// many levels: no wall that cannot be passed with the cubes the road gives before it, and no
/// checkpoint flag inside a hazard (where a revived runner would start burning or against a
/// wall). They walk the track in order with an upper bound of the cubes a player can hold.

#include <vector>

#include "tools/LevelSource.h"
#include "tools/MapBuilder.h"

namespace stackrunner::tools {

/// The first map on which the shoot button can be used (the shoot lesson's map).
inline constexpr int kFirstBallMap = 3;

/// Adds to `problems` every wall of `level` that no lane lets through with the cubes picked up
/// before it (a gap, a column lower than the stack, or a breakable one a ball opens from the
/// shoot lesson's map on), and every checkpoint inside lava, a bridge or next to a wall or a
/// barrier.
void CheckLevelPlay(const LevelSource& level, const RunnerTuning& tuning,
                    std::vector<SourceProblem>& problems);

}  // namespace stackrunner::tools
