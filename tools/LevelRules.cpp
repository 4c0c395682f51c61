// LevelRules: the track in order, straight by straight and item by item by distance. The
// cubes a player can hold are bounded from above: every cube placed before counts (a row
// counts one cube, or all of it when a magnet lies up to kMagnetReach before it), less what
// the cheapest way through each wall and each lava strip across the road must cost. So a
// wall reported can truly not be passed; one passed here may still be hard.

#include "tools/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace stackrunner::tools {

namespace {

using Kind = TrackItem::Kind;

constexpr float kMagnetReach = 30.f;    // a magnet's pull lasts about this far, world units
constexpr float kLavaTick = 0.5f;       // seconds between burns inside lava
constexpr float kWallClearance = 1.5f;  // a flag this close to a wall or barrier is against it

// Cubes burnt crossing lava `length` long at `speed`: one on entry, one per tick inside.
int LavaCost(float length, float speed) {
  return 1 + static_cast<int>(std::floor((length + 1.f) / std::max(speed, 1.f) / kLavaTick));
}

std::string At(const TrackItem& item) {
  std::string s = std::to_string(item.at);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

void CheckLevelPlay(const LevelSource& level, const RunnerTuning& tuning,
                    std::vector<SourceProblem>& problems) {
  auto problem = [&](const TrackItem& item, const std::string& message) {
    problems.push_back({level.file, item.line, message});
  };
  const bool balls = level.map >= kFirstBallMap;
  int cubes = 0;  // at most this many in the stack
  float speed = tuning.forwardSpeed;
  for (size_t s = 0; s < level.straights.size(); ++s) {
    if (s > 0) speed = tuning.forwardSpeedNormal * tuning.SpeedRatio;
    std::vector<const TrackItem*> items;
    for (const TrackItem& item : level.straights[s].items) items.push_back(&item);
    std::stable_sort(items.begin(), items.end(),
                     [](const TrackItem* a, const TrackItem* b) { return a->at < b->at; });
    float magnetAt = -1e9f;
    for (const TrackItem* item : items) {
      switch (item->kind) {
        case Kind::Cube:
          cubes += 1;
          break;
        case Kind::Cubes:
          cubes += item->count;
          break;
        case Kind::CubeRow:
          cubes += item->at - magnetAt <= kMagnetReach ? item->laneTo - item->laneFrom + 1 : 1;
          break;
        case Kind::Magnet:
          magnetAt = item->at;
          break;
        case Kind::Speed:
          speed = tuning.AfterZone(speed, item->speed);
          break;
        case Kind::Lava:
          if (item->laneFrom == -kLaneReach && item->laneTo == kLaneReach) {
            const int cost = LavaCost(item->length, speed);
            if (cost >= cubes)
              problem(*item, "lava at " + At(*item) + " across the road burns " +
                                 std::to_string(cost) + " cube(s) but the road gives at most " +
                                 std::to_string(cubes) + " before it");
            cubes = std::max(0, cubes - cost);
          }
          break;
        case Kind::Wall: {
          // The cheapest lane through: a gap, a column below the stack (it takes that many
          // cubes), or a breakable one a ball opens (it takes the cubes under the body).
          int cost = -1;
          for (size_t l = 0; l < item->heights.size(); ++l) {
            const int h = item->heights[l];
            int lane = -1;
            if (h == 0)
              lane = 0;
            else if (h < cubes)
              lane = h;
            else if (balls && !item->stone[l])
              lane = cubes;
            if (lane >= 0 && (cost < 0 || lane < cost)) cost = lane;
          }
          if (cost < 0)
            problem(*item, "wall at " + At(*item) + " cannot be passed: the road gives at most " +
                               std::to_string(cubes) + " cube(s) before it" +
                               (balls ? " and no lane has a gap, a lower or a breakable column"
                                      : " and no lane has a gap or a lower column"));
          else
            cubes -= cost;
          break;
        }
        default:
          break;
      }
    }
    // Flags inside a hazard: a revived runner starts there.
    for (const TrackItem* flag : items) {
      if (flag->kind != Kind::CheckPoint) continue;
      for (const TrackItem* h : items) {
        const bool spans = (h->kind == Kind::Lava || h->kind == Kind::Bridge) &&
                           flag->at >= h->at - 0.5f && flag->at <= h->at + h->length + 0.5f;
        const bool against = (h->kind == Kind::Wall || h->kind == Kind::Barrier) &&
                             std::abs(flag->at - h->at) < kWallClearance;
        if (spans || against)
          problem(*flag, "checkpoint at " + At(*flag) + " is " + (spans ? "on" : "against") +
                             " the " + KeywordOf(h->kind) + " at " + At(*h) + " (line " +
                             std::to_string(h->line) + "); move it clear");
      }
    }
  }
}

}  // namespace stackrunner::tools
