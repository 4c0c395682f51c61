// The playtest bot's planner keeps the layers of the rows that did not change from one frame
// to the next; what it keeps must give the plan one made afresh gives, whatever changed.
#include "tools/PlaytestPlanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace stackrunner::tools::playtest {

// A plan in a failure message.
void PrintTo(const Plan& p, std::ostream* out) {
  *out << "{found " << p.found << ", lane " << p.lane << ", bonusNow " << p.bonusNow << ", ballRow "
       << p.ballRow << ", ballLane " << p.ballLane << ", endCubes " << p.endCubes << ", rows "
       << p.rows << "}";
}

}  // namespace stackrunner::tools::playtest

namespace {

using stackrunner::tools::playtest::EventKey;
using stackrunner::tools::playtest::Kind;
using stackrunner::tools::playtest::kLanes;
using stackrunner::tools::playtest::Plan;
using stackrunner::tools::playtest::Planner;
using stackrunner::tools::playtest::RowKey;

constexpr uint8_t kEveryLane = (1u << kLanes) - 1u;

EventKey Touching(Kind kind, uint8_t lanes) {
  EventKey e;
  e.kind = static_cast<uint8_t>(kind);
  e.touch = lanes;
  return e;
}

EventKey Lava(int ticks, uint8_t lanes) {
  EventKey e = Touching(Kind::Lava, lanes);
  e.lavaTicks = ticks;
  return e;
}

// A wall `height` boxes high in the lanes of `lanes` (bit per lane).
EventKey Wall(int height, uint8_t lanes) {
  EventKey e;
  e.kind = static_cast<uint8_t>(Kind::Wall);
  for (int lane = 0; lane < kLanes; ++lane)
    if ((lanes & (1u << lane)) != 0) e.levels[static_cast<size_t>(lane)] = (1u << height) - 1u;
  return e;
}

// The events of each row, in order; every lane can be crossed before every row.
using Road = std::vector<std::vector<EventKey>>;

// Gives the road and the start to `planner` as a frame's rows would be.
void Feed(Planner& planner, const Road& road, Planner::Start start) {
  std::vector<RowKey> rows;
  std::vector<EventKey> keys;
  for (const std::vector<EventKey>& row : road) {
    rows.push_back({keys.size(), row.size(), kLanes - 1});
    keys.insert(keys.end(), row.begin(), row.end());
  }
  planner.Update(rows, keys, start);
}

TEST(PlaytestPlanner, AKeptPlanIsTheFreshPlanWhateverChanged) {
  const Road coinThenWall = {{Touching(Kind::Coin, 0b00100)}, {Wall(1, kEveryLane)}};
  const Road wallThenCoins = {{Wall(2, 0b11011)}, {Touching(Kind::Coin, 0b00001)}};
  const Road cubesLavaWall = {{Touching(Kind::Cube, 0b00011)},
                              {Lava(1, 0b11100)},
                              {Wall(1, 0b01110), Touching(Kind::Coin, 0b10000)}};
  const Planner::Start everywhere{kEveryLane, 2, 0, 0, 0};
  auto with = [](Planner::Start s, auto change) {
    change(s);
    return s;
  };
  struct Case {
    const char* what;
    Road roadBefore;
    Planner::Start before;
    Road roadAfter;
    Planner::Start after;
    bool survives;  // a plan through the road after is found
  };
  const Case cases[] = {
      {"the ball is fired (the wall after a coin row is no longer breakable)", coinThenWall,
       with(everywhere, [](auto& s) { s.balls = 1; }), coinThenWall, everywhere, false},
      {"a ball is bought", coinThenWall, everywhere, coinThenWall,
       with(everywhere, [](auto& s) { s.balls = 1; }), true},
      {"a cube is taken", coinThenWall, everywhere, coinThenWall,
       with(everywhere, [](auto& s) { s.cubes = 1; }), true},
      {"extra cubes become available", wallThenCoins, everywhere, wallThenCoins,
       with(everywhere, [](auto& s) { s.bonus = 2; }), true},
      {"the lanes within reach narrow", wallThenCoins, everywhere, wallThenCoins,
       with(everywhere, [](auto& s) { s.firstReach = 0b00001; }), false},
      {"a row comes into sight",
       {cubesLavaWall[0], cubesLavaWall[1]},
       with(everywhere, [](auto& s) { s.cubes = 1; }),
       cubesLavaWall,
       with(everywhere, [](auto& s) { s.cubes = 1; }),
       true},
      {"a row changes and the ball is fired",
       cubesLavaWall,
       with(everywhere, [](auto& s) { s.balls = 1; }),
       {cubesLavaWall[0], cubesLavaWall[2]},
       everywhere,
       true},
  };
  for (const Case& c : cases) {
    Planner kept;
    Feed(kept, c.roadBefore, c.before);
    kept.Best();
    Feed(kept, c.roadAfter, c.after);
    Planner fresh;
    Feed(fresh, c.roadAfter, c.after);
    EXPECT_EQ(fresh.Best().found, c.survives) << c.what;
    EXPECT_EQ(kept.Best(), fresh.Best()) << c.what;
    for (size_t count = 0; count <= c.roadAfter.size(); ++count)
      EXPECT_EQ(kept.Best(count), fresh.Best(count)) << c.what << ", over " << count << " rows";
    EXPECT_EQ(kept.FurthestLane(), fresh.FurthestLane()) << c.what;
  }
}

}  // namespace
