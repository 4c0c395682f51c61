#pragma once
/// The steps BuildMap (tools/MapBuilder.h) takes, in its order, each on its own so that it can
/// be tested on a small track: plan the straights (where each one lies, the runner's speed on
/// it, where its turn trigger goes), check the plan (straights that cross, items in a corner),
/// then build the road, the track's items, the flags, the finish, the path, the scenery and
/// the environment, and assemble them into the map. The geometry is described atop
/// MapBuilder.cpp. Callers other than BuildMap and its tests use BuildMap.

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "tools/LevelSource.h"
#include "tools/LevelTheme.h"
#include "tools/MapBuilder.h"

namespace stackrunner::tools::mapsteps {

/// A rectangle on the ground plane, world units.
struct Rect {
  float x0, z0, x1, z1;
  bool Overlaps(const Rect& o, float margin) const {
    return x0 - margin < o.x1 && o.x0 - margin < x1 && z0 - margin < o.z1 && o.z0 - margin < z1;
  }
};

/// One straight of the track as planned: where it lies and how fast the runner goes on it.
struct Leg {
  int heading = 0;         ///< quarter turns right of +z
  glm::vec3 start{0.f};    ///< centre line at distance 0
  float length = 0.f;      ///< world units
  float groundFrom = 0.f;  ///< ground piece's start, distance along the leg (negative: back)
  float groundTo = 0.f;    ///< ground piece's end (the last leg's reaches past the ladder)
  Turn turnAfter = Turn::None;
  float speedAtEnd = 0.f;  ///< units per second when the runner reaches the turn or finish
  float triggerAt = 0.f;   ///< the turn trigger's near edge, distance along the leg
  /// The point `s` along the leg, `lane` units to its right, `y` above the road's top.
  glm::vec3 At(float s, float lane = 0.f, float y = 0.f) const;
  /// The ground between distances `from` and `to`, `halfWidth` to each side.
  Rect Footprint(float from, float to, float halfWidth) const;
};

/// A checkpoint flag: the leg it stands on and its distance along it.
struct FlagPlace {
  size_t leg;
  float at;
};

/// Plans every straight of `level` in order; a speed zone inside a turn goes to `problems`.
std::vector<Leg> PlanLegs(const LevelSource& level, const RunnerTuning& tuning,
                          std::vector<SourceProblem>& problems);
/// Depth of each ladder step behind the finish of `legs`, world units.
float StepDepth(const std::vector<Leg>& legs);

/// Reports straights that run into one another (neighbours share a corner and are skipped).
void CheckCrossings(const LevelSource& level, const std::vector<Leg>& legs,
                    std::vector<SourceProblem>& problems);
/// Reports items too near the start of their straight, inside its turn or on the finish line.
void CheckItemPlaces(const LevelSource& level, const std::vector<Leg>& legs,
                     std::vector<SourceProblem>& problems);

/// The ground under each leg, for the scenery and the sea.
std::vector<Rect> Footprints(const std::vector<Leg>& legs);
/// The road: ground pieces and bridge decks in track order, rails, and the bridges' posts.
nlohmann::ordered_json BuildRoad(const LevelSource& level, const std::vector<Leg>& legs,
                                 const LevelTheme& theme);

/// The items of every straight (one child "StraightN" per leg, its turn trigger last), and
/// where the checkpoint flags go.
struct TrackItems {
  nlohmann::ordered_json track = nlohmann::ordered_json::array();
  std::vector<FlagPlace> flags;
};
TrackItems BuildTrack(const LevelSource& level, const std::vector<Leg>& legs);

/// The flags in track order ("Flag1".."FlagN"); no flag, or more than three, goes to
/// `problems`.
nlohmann::ordered_json BuildFlags(const LevelSource& level, const std::vector<Leg>& legs,
                                  const std::vector<FlagPlace>& flags,
                                  std::vector<SourceProblem>& problems);

/// The finish line, the ladder and the end trigger behind the last leg.
nlohmann::ordered_json BuildFinish(const std::vector<Leg>& legs);

/// The path the road bar measures along, and each flag's way-point on it.
struct Path {
  nlohmann::ordered_json wayPoints = nlohmann::ordered_json::array();
  std::vector<int> marks;            ///< per flag in track order, its way-point's index
  std::vector<float> flagDistances;  ///< per flag, its distance along the path
  float length = 0.f;                ///< start to finish line, world units
};
Path BuildPath(const std::vector<Leg>& legs, const std::vector<FlagPlace>& flags);

/// The theme's scenery beside the track, placed from the level's seed clear of `footprints`.
nlohmann::ordered_json BuildScenery(const LevelSource& level, const std::vector<Leg>& legs,
                                    const std::vector<Rect>& footprints, const LevelTheme& theme);

/// The sea under everything, and the theme's look.
nlohmann::ordered_json BuildEnvironment(const std::vector<Rect>& footprints,
                                        const LevelTheme& theme);

}  // namespace stackrunner::tools::mapsteps
