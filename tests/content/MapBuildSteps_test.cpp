// The map builder's steps, each on a small track read from the track form: the plan of the
// straights (headings, starts, speeds, turn triggers), the checks of the plan, and the parts
// of the map each step builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tools/LevelSource.h"
#include "tools/LevelTheme.h"
#include "tools/MapBuildSteps.h"
#include "tools/MapBuilder.h"

namespace stackrunner::tools::mapsteps {
namespace {

using Json = nlohmann::ordered_json;

// Two straights and a right turn: a speed zone on the first, a bridge and a wall on the
// second, one flag on each.
constexpr const char* kTwoStraights =
    "map 7\n"
    "straight 40\n"
    "  10 cubes 0 x3\n"
    "  16 speed 2\n"
    "  20 checkpoint\n"
    "turn right\n"
    "straight 30\n"
    "  6 bridge 8\n"
    "  18 wall 3 0 0 0 3s\n"
    "  22 checkpoint\n"
    "finish\n";

LevelSource Read(const std::string& text, std::vector<SourceProblem>& problems) {
  return ParseLevelSource(text, "fixture.track", problems);
}

struct Fixture {
  std::vector<SourceProblem> problems;
  LevelSource level;
  RunnerTuning tuning;
  std::vector<Leg> legs;
  explicit Fixture(const std::string& text) : level(Read(text, problems)) {
    EXPECT_TRUE(problems.empty()) << problems.front().ToString();
    legs = PlanLegs(level, tuning, problems);
  }
};

std::vector<std::string> Messages(const std::vector<SourceProblem>& problems) {
  std::vector<std::string> out;
  for (const SourceProblem& p : problems) out.push_back(p.ToString());
  return out;
}

glm::vec3 PositionOf(const Json& object) {
  const Json& p = object["transform"]["position"];
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

TEST(MapBuildSteps, PlanLegsTurnsTheHeadingAndCarriesTheZoneSpeedToTheTurn) {
  Fixture f(kTwoStraights);
  ASSERT_EQ(f.legs.size(), 2u);
  const Leg& first = f.legs[0];
  const Leg& second = f.legs[1];
  EXPECT_EQ(first.heading, 0);
  EXPECT_EQ(second.heading, 1) << "a right turn faces +x";
  EXPECT_EQ(first.turnAfter, Turn::Right);
  EXPECT_EQ(second.turnAfter, Turn::None);
  // The zone raises the speed the turn is taken at; the turn brings it back to normal.
  EXPECT_FLOAT_EQ(first.speedAtEnd, f.tuning.AfterZone(f.tuning.forwardSpeed, 2));
  EXPECT_FLOAT_EQ(second.speedAtEnd, f.tuning.forwardSpeedNormal * f.tuning.SpeedRatio);
  // The trigger stands the turn's lead before the corner centre (half a unit for the runner's
  // contact volume), and the next straight starts past the corner.
  EXPECT_FLOAT_EQ(first.triggerAt, 40.f + 2.5f - TurnLead(first.speedAtEnd) + 0.5f);
  EXPECT_FLOAT_EQ(second.start.x, 2.5f);
  EXPECT_FLOAT_EQ(second.start.z, 42.5f);
  EXPECT_FLOAT_EQ(first.groundFrom, -10.f) << "road behind the runner's start";
  EXPECT_FLOAT_EQ(second.groundFrom, -5.f) << "the corner belongs to the straight after it";
  EXPECT_GT(second.groundTo, second.length + 20.f * StepDepth(f.legs)) << "reaches past the ladder";
  EXPECT_TRUE(f.problems.empty());
}

TEST(MapBuildSteps, PlanChecksReportWhatTheTrackDoesNotAllowWithTheLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;  // part of a problem's text
  };
  const Case cases[] = {
      {"speed zone in the turn",
       "map 1\nstraight 20\n  19 speed 1\n  5 checkpoint\nturn left\nstraight 20\nfinish\n",
       "fixture.track:3: speed zone inside the turn"},
      {"item in the turn",
       "map 1\nstraight 20\n  19 cube 0\n  5 checkpoint\nturn left\nstraight 20\nfinish\n",
       "fixture.track:3: cube is inside the turn at the end of its straight; keep it before"},
      {"item at a straight's start", "map 1\nstraight 20\n  1 coin 0\n  5 checkpoint\nfinish\n",
       "fixture.track:3: coin is closer than 2 to the start"},
      {"item on the finish line", "map 1\nstraight 20\n  19.5 gem 0\n  5 checkpoint\nfinish\n",
       "fixture.track:3: gem is on the finish line; keep it before 19"},
      {"straights that cross",
       "map 1\nstraight 30\n  5 checkpoint\nturn right\nstraight 10\nturn right\nstraight 10\n"
       "turn right\nstraight 30\nfinish\n",
       "fixture.track:9: this straight runs into the straight of line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SourceProblem> problems;
    const LevelSource level = Read(c.text, problems);
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    const std::vector<Leg> legs = PlanLegs(level, RunnerTuning{}, problems);
    CheckCrossings(level, legs, problems);
    CheckItemPlaces(level, legs, problems);
    const std::vector<std::string> messages = Messages(problems);
    ASSERT_EQ(messages.size(), 1u) << testing::PrintToString(messages);
    EXPECT_NE(messages[0].find(c.expected), std::string::npos) << messages[0];
  }
}

TEST(MapBuildSteps, RoadCutsForTheBridgeAndRailsOpenOnTheTurnSide) {
  Fixture f(kTwoStraights);
  const Json road = BuildRoad(f.level, f.legs, LevelTheme{});
  std::vector<std::string> grounds;
  int rails = 0, posts = 0;
  for (const Json& piece : road) {
    const std::string t = piece.value("template", "");
    if (t == "Maps/Pieces/Road" || t == "Maps/Pieces/BridgeDeck") grounds.push_back(t.substr(12));
    if (t == "Maps/Pieces/Rail") ++rails;
    if (piece.value("name", "") == "Post") ++posts;
  }
  // First straight one road piece; the second road, deck, road in track order.
  EXPECT_EQ(grounds, (std::vector<std::string>{"Road", "Road", "BridgeDeck", "Road"}));
  EXPECT_EQ(rails, 2 + 4) << "two sides of the first; each side of the second cut by the bridge";
  EXPECT_EQ(posts, 2 * 5) << "posts every 2 units along each side of an 8-unit deck";
}

TEST(MapBuildSteps, TrackHoldsEachStraightsItemsInOrderWithTheTurnTriggerLast) {
  Fixture f(kTwoStraights);
  const TrackItems items = BuildTrack(f.level, f.legs);
  ASSERT_EQ(items.track.size(), 2u);
  const Json& first = items.track[0]["children"];
  EXPECT_EQ(items.track[0]["name"], "Straight1");
  ASSERT_EQ(first.size(), 3u + 1u + 1u) << "three cubes, the zone, the turn trigger";
  EXPECT_EQ(first[0]["template"], "Cube/CollectCube");
  EXPECT_FLOAT_EQ(PositionOf(first[2]).z, 14.f) << "cubes 2 apart from 10";
  EXPECT_EQ(first[3]["name"], "Speed2");
  EXPECT_EQ(first.back()["name"], "TurnRight");
  const Json& second = items.track[1]["children"];
  ASSERT_EQ(second.size(), 2u) << "the bridge trigger and the wall";
  EXPECT_EQ(second[1]["name"], "Wall1");
  EXPECT_EQ(second[1]["children"].size(), 2u) << "columns only where the height is not 0";
  EXPECT_EQ(second[1]["children"][1]["template"], WallColumnPath(3, true));
  ASSERT_EQ(items.flags.size(), 2u);
  EXPECT_EQ(items.flags[1].leg, 1u);
  EXPECT_FLOAT_EQ(items.flags[1].at, 22.f);
}

TEST(MapBuildSteps, FlagsAndPathAgreeOnEveryFlag) {
  Fixture f(kTwoStraights);
  const TrackItems items = BuildTrack(f.level, f.legs);
  const Json flags = BuildFlags(f.level, f.legs, items.flags, f.problems);
  const Path path = BuildPath(f.legs, items.flags);
  ASSERT_EQ(flags.size(), 2u);
  EXPECT_EQ(flags[1]["name"], "Flag2");
  ASSERT_EQ(path.marks.size(), 2u);
  ASSERT_EQ(path.flagDistances.size(), 2u);
  // Each mark is the way-point at its flag (the flag stands half a unit further on).
  for (size_t i = 0; i < 2; ++i) {
    const Json& point = path.wayPoints[static_cast<size_t>(path.marks[i])];
    const glm::vec3 flag = PositionOf(flags[i]);
    const glm::vec3 at = f.legs[items.flags[i].leg].At(items.flags[i].at);
    EXPECT_NEAR(point[0].get<float>(), at.x, 1e-3f);
    EXPECT_NEAR(point[2].get<float>(), at.z, 1e-3f);
    EXPECT_NEAR(glm::distance(flag, at), 0.5f, 1e-3f);
  }
  EXPECT_FLOAT_EQ(path.flagDistances[0], 20.f);
  EXPECT_GT(path.flagDistances[1], 40.f + 22.f - 5.f) << "past the corner, on the second leg";
  EXPECT_GT(path.length, path.flagDistances[1]);
  EXPECT_TRUE(f.problems.empty());

  // No flag at all, or four, is a problem of the file as a whole.
  for (size_t count : {size_t{0}, size_t{4}}) {
    std::vector<SourceProblem> problems;
    BuildFlags(f.level, f.legs, std::vector<FlagPlace>(count, FlagPlace{0, 5.f}), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 0);
  }
}

TEST(MapBuildSteps, FinishPutsTheLadderAndTheEndBehindTheLastLeg) {
  Fixture f(kTwoStraights);
  const Json finish = BuildFinish(f.legs);
  ASSERT_EQ(finish.size(), 3u);
  EXPECT_EQ(finish[0]["name"], "FinishLine");
  EXPECT_EQ(finish[1]["name"], "Ladder");
  EXPECT_EQ(finish[2]["name"], "End");
  // Along the second leg (+x): finish line, then the ladder, then the end well behind it.
  const float line = PositionOf(finish[0]).x;
  const float ladder = PositionOf(finish[1]).x;
  const float end = PositionOf(finish[2]).x;
  EXPECT_LT(line, ladder);
  EXPECT_GT(end - ladder, 20.f * StepDepth(f.legs));
  EXPECT_FLOAT_EQ(finish[1]["transform"]["scale"][2].get<float>(), StepDepth(f.legs));
  EXPECT_TRUE(BuildFinish({}).empty());
}

TEST(MapBuildSteps, SceneryStaysClearOfTheRoadAndRepeatsForTheSeed) {
  Fixture f(kTwoStraights);
  LevelTheme theme;
  theme.name = "Fixture";
  theme.scenery = {{"Palm", 1.f, 1.5f}, {"Rock", 2.f, 1.f}};
  const std::vector<Rect> footprints = Footprints(f.legs);
  const Json scenery = BuildScenery(f.level, f.legs, footprints, theme);
  ASSERT_FALSE(scenery.empty());
  for (const Json& piece : scenery) {
    const glm::vec3 p = PositionOf(piece);
    const Rect r{p.x - 1.f, p.z - 1.f, p.x + 1.f, p.z + 1.f};
    for (const Rect& road : footprints) EXPECT_FALSE(r.Overlaps(road, 2.f)) << piece.dump();
  }
  EXPECT_EQ(BuildScenery(f.level, f.legs, footprints, theme), scenery) << "same seed, same islands";
  EXPECT_TRUE(BuildScenery(f.level, f.legs, footprints, LevelTheme{}).empty());

  // The sea covers every footprint with room to spare.
  const Json environment = BuildEnvironment(footprints, theme);
  const glm::vec3 centre = PositionOf(environment["children"][0]);
  const Json& size = environment["children"][0]["transform"]["scale"];
  for (const Rect& road : footprints) {
    EXPECT_LT(std::abs(road.x0 - centre.x), size[0].get<float>() * 0.5f);
    EXPECT_LT(std::abs(road.z1 - centre.z), size[2].get<float>() * 0.5f);
  }
}

}  // namespace
}  // namespace stackrunner::tools::mapsteps
