#pragma once
/// MapBuilder: turns a level in the track form (LevelSource) into the map template the game
/// loads ("Maps/MapN"): the road pieces with their centre lines, rails, the turn triggers
/// placed for the speed the runner will have there, the items, the checkpoint flags in track
/// order, the finish line with the 20-step ladder and the end, the path along the track with
/// a way-point at every flag (so CheckPointMark always matches the flags), the scenery, the
/// sun and the sea, and the runner.
///
/// World layout: the road's top is y = 0, 5 wide (lanes -2 .. 2, one unit apart); the runner
/// starts at the origin heading +z. Straights meet in square corners; the corner square
/// belongs to the straight after it, so once a turn is done the runner touches only the new
/// straight and follows its centre line.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "tools/LevelSource.h"
#include "tools/LevelTheme.h"

namespace stackrunner::tools {

/// The runner's speeds, read from the runner template: they decide where the turn triggers
/// go (a turn takes 0.6 s and carries the runner on along the old heading meanwhile).
struct RunnerTuning {
  float forwardSpeed = 10.f;        ///< at the start, units per second
  float forwardSpeedNormal = 10.f;  ///< after a turn, times SpeedRatio
  float SpeedRatio = 1.f;
  float forwardSpeedTurn1 = 12.f;  ///< "Speed1" zones
  float forwardSpeedTurn2 = 14.f;  ///< "Speed2" zones
  float forwardSpeedTurn3 = 17.f;  ///< "Speed3" zones
  float sidewaysSpeed = 9.f;       ///< units per second at full deflection

  /// The runner's speed after a zone of kind `zone` (1..3), from `speed` (the game's rule).
  float AfterZone(float speed, int zone) const;
};

/// Reads the tuning from the PlayerMoverment of the template `runnerTemplate`
/// ("Player/Runner") under the current content root; fields it does not give keep the
/// defaults above. Problems are added to `problems`.
RunnerTuning ReadRunnerTuning(const std::string& runnerTemplate,
                              std::vector<SourceProblem>& problems);

/// Where things of a built map are, for the checks and the tools' own tests.
struct MapLayout {
  struct Leg {
    int heading = 0;     ///< quarter turns right of +z: 0 +z, 1 +x, 2 -z, 3 -x
    float startX = 0.f;  ///< centre line at the straight's start (distance 0)
    float startZ = 0.f;
    float length = 0.f;
    float speedAtEnd = 0.f;     ///< the runner's speed when it reaches the turn (or finish)
    float turnTriggerAt = 0.f;  ///< distance of the turn trigger's near edge (legs before a turn)
  };
  std::vector<Leg> legs;
  std::vector<float> flagPathDistance;  ///< path distance of each flag, in track order
  float pathLength = 0.f;               ///< start to finish line along the path
  int checkPoints = 0;
};

/// Builds the map template of `level`, dressed with `theme` (null: the default look, a bare
/// sea). Mistakes that the form allows but the track does not (items in a corner, straights
/// that cross) go to `problems`; the map is built anyway.
nlohmann::ordered_json BuildMap(const LevelSource& level, const RunnerTuning& tuning,
                                std::vector<SourceProblem>& problems, MapLayout* layout = nullptr,
                                const LevelTheme* theme = nullptr);

/// The template path of a wall's column of `height` boxes ("Maps/Pieces/Walls/Wall3", or
/// "Stone3" for unbreakable ones).
std::string WallColumnPath(int height, bool stone);
/// That column: `height` boxes of Maps/Pieces/WallBox (or StoneBox) stacked from the road up,
/// each with Obstacle.levelCube set to its row.
nlohmann::ordered_json BuildWallColumnTemplate(int height, bool stone);

/// The ladder behind every finish line (Maps/Pieces/Ladder): 20 steps one unit deep, step k a
/// block k high on the "Ground" layer tagged "Obstacle" with its multiplier trigger (tag
/// "LadderCollider", ladderNumber k) at road level and "xk" on its face, in a rainbow. Maps
/// stretch it along the road to their step depth.
nlohmann::ordered_json BuildLadderTemplate();

/// Distance before the corner centre at which a turn taken at `speed` must start so that the
/// runner comes out of it on the new straight's centre line, world units.
float TurnLead(float speed);

/// How far a turn started `lead` before the corner centre at `speed` has carried the runner
/// along the old heading (x) and towards the new one (y) when it first touches the new
/// straight's ground and so starts measuring its run along the new axis, world units.
glm::vec2 AxisChangeInTurn(float lead, float speed);

}  // namespace stackrunner::tools
