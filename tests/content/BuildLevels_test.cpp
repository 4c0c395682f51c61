// `stackrunner-cli build-levels`: the committed maps are what their sources give; a small
// level in the track form becomes a map whose flags, marks, turns, road pieces and items are
// where the form puts them; and mistakes in a source are reported with the file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Layers.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SceneLook.h"
#include "engine/tween/TweenPath.h"
#include "game/GameComponents.h"
#include "game/core/KeyTags.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/MapManager.h"
#include "game/runner/PlayerMoverment.h"
#include "tests/content/ContentTools.h"
#include "tests/game/core/TestSaves.h"
#include "tools/LevelTools.h"

namespace content_test {
namespace {

using stackrunner::KeyTags;

// A scratch copy of the shipped content whose levels are replaced by the test's own.
class LevelFolder {
 public:
  // The copy keeps the shipped templates, materials and themes, but its level sources and built
  // maps are deleted, so whatever a test finds afterwards came from its own sources.
  LevelFolder() : dir_("levels"), content_(CopyShippedContent(dir_)) {
    for (const auto& e : fs::directory_iterator(content_ + "/levels")) fs::remove(e.path());
    // Subfolders of Maps are kept because the builder looks templates up by paths such as
    // Maps/Scenery/Castle. The check is also needed because fs::remove throws on a folder that is
    // not empty.
    for (const auto& e : fs::directory_iterator(content_ + "/Resources/Maps"))
      if (e.is_regular_file()) fs::remove(e.path());
  }
  const std::string& Content() const { return content_; }
  // The name carries its extension here, while Theme adds ".json" itself. Both replace a file of
  // the same name, which lets a test loop rewrite one source or theme from case to case.
  void Source(const std::string& name, const std::string& text) {
    WriteText(content_ + "/levels/" + name, text);
  }
  void Theme(const std::string& name, const std::string& text) {
    WriteText(content_ + "/themes/" + name + ".json", text);
  }
  // Removes the sources but leaves maps that were already built. A test that checks for a map's
  // absence must therefore do so before any successful build in the same folder.
  void Clear() {
    for (const auto& e : fs::directory_iterator(content_ + "/levels")) fs::remove(e.path());
  }
  // Standard error is merged into the output, so a test can search one string for both the summary
  // and the reported mistakes. `extra` is appended as it stands, for example "--check".
  CliResult Build(const std::string& extra = "") {
    return RunCli("build-levels --content " + content_ + " " + extra, true);
  }

 private:
  // Must stay declared before content_, whose initialiser copies into this folder. Members are
  // initialised in order of declaration, so swapping the two would use dir_ before it exists.
  ScratchDir dir_;
  std::string content_;
};

// No --content is passed, so unlike the tests that use LevelFolder this one checks the command's
// own default content rather than a scratch copy.
TEST(BuildLevels, TheCommittedMapsAreWhatTheirSourcesBuild) {
  const CliResult r = RunCli("build-levels --check", true);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("match their sources"), std::string::npos) << r.output;
}

TEST(BuildLevels, CheckFindsAMapThatDiffersFromItsSource) {
  LevelFolder folder;
  folder.Source("map01.track", "map 1\nstraight 40\n  10 cube 0\n  20 checkpoint\nfinish\n");
  ASSERT_EQ(folder.Build().exitCode, 0);
  EXPECT_EQ(folder.Build("--check").exitCode, 0);
  // The level has one flag, so its mark list has one entry, 0. Changing that number leaves the
  // file valid JSON, and the check has to notice a difference in value. EditText fails the test if
  // the builder ever writes this list with other spacing.
  EditText(folder.Content() + "/Resources/Maps/Map1.json", "\"CheckPointMark\": [0]",
           "\"CheckPointMark\": [1]");
  const CliResult r = folder.Build("--check");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("Map1.json: differs from its source"), std::string::npos) << r.output;
  // The check reports the difference without repairing it, so a plain build has to come before the
  // second check can pass.
  EXPECT_EQ(folder.Build().exitCode, 0);
  EXPECT_EQ(folder.Build("--check").exitCode, 0) << "built again, it matches";
}

// The small level below, built and then looked at in an engine of the test's own.
class BuiltTrack : public ::testing::Test {
 protected:
  // Worked positions used by the tests below: the first straight runs from z 0 to 40, and its
  // corner is centred on z 42.5. The second runs along x from 2.5 to 42.5 with its corner centred
  // on x 45, and the third heads along +z again from z 45. Changing a length or an item here means
  // recomputing the numbers in those tests.
  static constexpr const char* kSource = R"(# a test track
map 1
title Test track
theme Test
straight 40
  10  cubes -2 x2
  20  wall 3 0 2s 0 1
  30  checkpoint
turn right
straight 40
  10  speed 3
  20  checkpoint
turn left
straight 30
  10  checkpoint
finish
)";

  void SetUp() override {
    // The order matters: the source and theme must exist before the build, the build must finish
    // before the content root points at its result, and the components must be registered before
    // the map is instantiated.
    folder_.Source("map01.track", kSource);
    folder_.Theme("Test", R"({"look": {"skyTopColor": "#ff0000", "fogEndDistance": 90},
      "road": "Test/Road", "rail": "Test/Rail", "ground": "Test/Ground",
      "scenery": {"near": 8, "far": 12, "gap": [4, 6],
                  "pieces": [{"piece": "Cactus", "radius": 1}, {"piece": "Rocks", "radius": 1}]},
      "materials": {"Test/Road": {"color": "#f0f0f0"}, "Test/Rail": {"color": "#808080"},
                    "Test/Ground": {"color": "#203040"}}})");
    const CliResult r = folder_.Build();
    // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on to
    // use a null map_. TearDown still runs.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    engine::Resources::SetContentRoot(folder_.Content());
    stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());
    scratch_ = engine::GameObject::Create("Scratch");
    // The parent is switched off before the map is created under it, so the map is inactive in the
    // hierarchy from the start. The lookups in these tests pass true so that they also find
    // inactive objects.
    scratch_->SetActive(false);
    map_ = engine::Resources::Instantiate("Maps/Map1", scratch_->GetTransform());
    ASSERT_NE(map_, nullptr);
  }
  // The content root is shared by the whole process. It is put back while folder_ still exists,
  // because a later test would otherwise read from a folder that has been deleted.
  void TearDown() override { engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR); }

  // Results keep the order in which the hierarchy is walked. Tests index into them as track order,
  // as with pieces[0] and cubes[1], so sorting or regrouping here would break them.
  std::vector<engine::GameObject*> Tagged(const std::string& tag) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : map_->GetComponentsInChildren<engine::Transform>(true))
      if (t->GetGameObject()->CompareTag(tag)) out.push_back(t->GetGameObject());
    return out;
  }

  // Members are destroyed in reverse order, so the engine goes first, then the saves, and the
  // content folder last. Keep the engine declared after the two.
  LevelFolder folder_;
  game_test::TestSaves saves_;
  engine::Engine engine_;
  engine::GameObject* scratch_ = nullptr;
  engine::GameObject* map_ = nullptr;
};

TEST_F(BuiltTrack, FlagsAreUnderOneParentInTrackOrderWithAMarkAtEachFlagsWayPoint) {
  const auto flags = map_->GetComponentsInChildren<stackrunner::CheckPoint>(true);
  ASSERT_EQ(flags.size(), 3u);
  const engine::Transform* parent = flags[0]->GetTransform()->Parent();
  // Track order: the first straight runs along +z, the second along +x, the third along +z.
  const glm::vec3 first = flags[0]->GetTransform()->Position();
  const glm::vec3 second = flags[1]->GetTransform()->Position();
  const glm::vec3 third = flags[2]->GetTransform()->Position();
  EXPECT_NEAR(first.x, 0.f, 1e-3f);
  // The checkpoint is written at 30 and the flag stands half a unit further along the straight,
  // which gives 30.5.
  EXPECT_NEAR(first.z, 30.5f, 1e-3f);
  // The second flag is 20 along a straight that starts at x 2.5, so it stands near x 23. The third
  // is 10 past z 45, against z 42.5 for the second. The loose margins test the directions of the
  // turns, not exact places.
  EXPECT_GT(second.x, first.x + 15.f);
  EXPECT_GT(third.z, second.z + 5.f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(flags[static_cast<size_t>(i)]->GetTransform()->Parent(), parent);
    // The sibling index equals the flag's number in track order, so the parent's first three
    // children are the flags and nothing stands before or between them.
    EXPECT_EQ(flags[static_cast<size_t>(i)]->GetTransform()->GetSiblingIndex(), i);
  }
  const auto* manager = map_->GetComponent<stackrunner::MapManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->CheckPointMark.size(), 3u);
  const std::vector<glm::vec3> points = manager->trackPath->WorldWayPoints();
  // A mark is an index into the path's way-points, so it is checked against their range before it
  // is used. Marks must also rise strictly, since two flags sharing a way-point would lose their
  // order along the track.
  for (size_t i = 0; i < 3; ++i) {
    const int m = manager->CheckPointMark[i];
    ASSERT_GE(m, 0);
    ASSERT_LT(m, static_cast<int>(points.size()));
    if (i > 0) {
      EXPECT_GT(m, manager->CheckPointMark[i - 1]);
    }
    const glm::vec3 flag = flags[i]->GetTransform()->Position();
    // Height is left out by comparing x and z alone. The flag stands 0.5 beyond its way-point, so
    // 0.6 admits that offset and little more.
    EXPECT_LT(
        glm::distance(glm::vec2(points[static_cast<size_t>(m)].x, points[static_cast<size_t>(m)].z),
                      glm::vec2(flag.x, flag.z)),
        0.6f)
        << "the mark's way-point is at flag " << i + 1;
  }
}

TEST_F(BuiltTrack, TheThemeDressesTheWorldAndTheTitleNamesTheMap) {
  const auto* manager = map_->GetComponent<stackrunner::MapManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->levelName, "Test track");
  // The theme file's sky, road, rails, ground and scenery, and nothing of another theme's.
  const auto looks = map_->GetComponentsInChildren<engine::SceneLook>(true);
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0]->skyTopColor, (engine::Color{1.f, 0.f, 0.f, 1.f}));
  EXPECT_EQ(looks[0]->fogEndDistance, 90.f);
  // Collected as a set because many renderers share a material; the question is whether a name is
  // used at all, not how often.
  std::set<std::string> materials;
  for (const auto* r : map_->GetComponentsInChildren<engine::MeshRenderer>(true))
    materials.insert(r->GetMaterial()->name);
  // The three Test names come from the theme written in SetUp. Track/Wall and Track/Stone are not
  // in that file and must still appear, so replacing the theme leaves the wall's materials alone.
  for (const char* m : {"Test/Road", "Test/Rail", "Test/Ground", "Track/Wall", "Track/Stone"})
    EXPECT_EQ(materials.count(m), 1u) << m;
  for (const char* m : {"Track/Road", "Track/Rail", "Track/Sea", "Lagoon/Sea", "Track/Leaf"})
    EXPECT_EQ(materials.count(m), 0u) << m;
  const std::set<std::string> pieces = {"Cactus", "Rocks"};
  // The Background tag is not enough to tell scenery, so objects whose parent is not named
  // "Scenery" are passed over. Taking the parent without a null check works because even the map's
  // root hangs under scratch_.
  for (const engine::GameObject* s : Tagged(KeyTags::Background)) {
    if (s->GetTransform()->Parent()->GetGameObject()->Name() == "Scenery") {
      EXPECT_EQ(pieces.count(s->Name()), 1u) << s->Name();
    }
  }
  EXPECT_FALSE(Tagged(KeyTags::Background).empty()) << "scenery beside the track";
}

TEST_F(BuiltTrack, TurnsStartEarlierTheFasterTheRunnerTakesThem) {
  const auto right = Tagged(KeyTags::TurnRight);
  const auto left = Tagged(KeyTags::TurnLeft);
  ASSERT_EQ(right.size(), 1u);
  ASSERT_EQ(left.size(), 1u);
  // First corner at z 42.5 on x 0, taken at the normal 10 units a second; the second corner,
  // along +x, after a "Speed3" zone: 17 units a second, so its trigger stands further back.
  // Each trigger reaches forward from its near edge as far as the runner goes in the longest
  // frame (1/3 s) at that speed, so no frame steps over it; its depth is its scale.
  const float firstDepth = right[0]->GetTransform()->LocalScale().z;
  const float secondDepth = left[0]->GetTransform()->LocalScale().z;
  EXPECT_NEAR(firstDepth, 10.f / 3.f, 0.01f);
  EXPECT_NEAR(secondDepth, 17.f / 3.f, 0.01f);
  // Corner centre minus trigger centre plus half the depth is the distance from the corner back to
  // the trigger's near edge. At 10 units a second that is 3.1 - 0.5 = 2.6, so the edge is at z
  // 39.9 and the centre near z 41.57.
  const float firstLead = 42.5f - right[0]->GetTransform()->Position().z + firstDepth * 0.5f;
  // Along x the sum is half the first corner, the straight, and half the second corner: 2.5 + 40 +
  // 2.5 = 45. At 17 units a second the lead is 5.27 - 0.5 = 4.77, which puts the near edge at x
  // 40.23.
  const glm::vec3 corner2(0.f + 2.5f + 40.f + 2.5f, 0.f, 42.5f);
  const float secondLead = corner2.x - left[0]->GetTransform()->Position().x + secondDepth * 0.5f;
  EXPECT_NEAR(firstLead, 0.31f * 10.f - 0.5f, 0.01f)
      << "trigger's near edge: lead minus the volume's half depth";
  EXPECT_NEAR(secondLead, 0.31f * 17.f - 0.5f, 0.01f);
  EXPECT_NEAR(left[0]->GetTransform()->Position().z, corner2.z, 1e-3f)
      << "on the straight's centre line";
}

TEST_F(BuiltTrack, EachCornerBelongsToTheStraightAfterIt) {
  const auto pieces = Tagged(KeyTags::Ground);
  ASSERT_GE(pieces.size(), 3u);
  // Road pieces in track order: along z (yaw 0), along x (yaw 90), along z again; each is a
  // unit box scaled [5, 1, length].
  const engine::Transform* a = pieces[0]->GetTransform();
  const engine::Transform* b = pieces[1]->GetTransform();
  EXPECT_EQ(a->LocalEulerAngles().y, 0.f);
  EXPECT_NEAR(b->LocalEulerAngles().y, 90.f, 1e-3f);
  // A piece's position is its centre, so half its length is added or taken away to reach an end.
  // For the second piece the length is still local z, although it lies along world x.
  const float aEnd = a->Position().z + a->LocalScale().z * 0.5f;
  const float bStart = b->Position().x - b->LocalScale().z * 0.5f;
  EXPECT_NEAR(aEnd, 40.f, 1e-3f) << "the first straight stops where the corner begins";
  // The corner is a 5 by 5 square around x 0, z 42.5. The second straight proper starts at x 2.5,
  // and its road reaches back 5 from there to -2.5, meeting the first piece at z 40 without
  // overlapping it.
  EXPECT_NEAR(bStart, -2.5f, 1e-3f) << "the second reaches back over the whole corner";
  EXPECT_NEAR(b->Position().z, 42.5f, 1e-3f) << "its centre line through the corner's centre";
}

TEST_F(BuiltTrack, ItemsStandInTheirLanesAndWallsAreColumnsOfTheirHeights) {
  const auto cubes = Tagged(KeyTags::CollectCube);
  ASSERT_EQ(cubes.size(), 2u);
  for (const engine::GameObject* c : cubes)
    EXPECT_NEAR(c->GetTransform()->Position().x, -2.f, 1e-3f);
  // "cubes -2 x2" at 10 gives cubes at z 10 and z 12, since cubes in a row stand 2 apart.
  EXPECT_NEAR(cubes[1]->GetTransform()->Position().z - cubes[0]->GetTransform()->Position().z, 2.f,
              1e-3f);
  // wall 3 0 2s 0 1: lane -2 three boxes, lane 0 two unbreakable ones, lane 2 one.
  std::vector<std::pair<float, bool>> boxes;  // (x, on the Ground layer) per box
  const int ground = engine::Layers::NameToLayer("Ground");
  for (const engine::GameObject* box : Tagged(KeyTags::Obstacle))
    if (box->Name().rfind("Box", 0) == 0)
      boxes.emplace_back(box->GetTransform()->Position().x, box->Layer() == ground);
  ASSERT_EQ(boxes.size(), 6u);
  // The layer is what separates the two kinds: boxes from a height written with "s" are on the
  // Ground layer, the others are not. Counting both x and layer catches a column that has the
  // right height but the wrong kind.
  auto count = [&](float x, bool stone) {
    return std::count_if(boxes.begin(), boxes.end(), [&](const auto& b) {
      return std::abs(b.first - x) < 1e-3f && b.second == stone;
    });
  };
  EXPECT_EQ(count(-2.f, false), 3);
  EXPECT_EQ(count(0.f, true), 2);
  EXPECT_EQ(count(2.f, false), 1);
  const auto runners = map_->GetComponentsInChildren<stackrunner::PlayerMoverment>(true);
  ASSERT_EQ(runners.size(), 1u);
  EXPECT_EQ(runners[0]->GetTransform()->Position(), glm::vec3(0.f, 0.5f, 0.f));
}

TEST(BuildLevels, MistakesInASourceAreReportedWithFileAndLine) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"map 1\nstraight 40\n  10 wal 1 1 1 1 1\n  20 checkpoint\nfinish\n",
       "map01.track:3: unknown item \"wal\""},
      {"map 1\nstraight 40\n  10 wall 1 1 1\n  20 checkpoint\nfinish\n",
       "map01.track:3: wall: expected 5 heights"},
      {"map 1\nstraight 40\n  10 cube 3\n  20 checkpoint\nfinish\n",
       "map01.track:3: cube: expected a lane from -2 (left) to 2 (right)"},
      {"map 1\nstraight 40\n  20 checkpoint\n  38 cubes 0 x4\nfinish\n",
       "map01.track:4: cubes at 38 reaches past the end of its straight"},
      {"map 1\nstraight 40\n  20 checkpoint\nturn up\nstraight 20\nfinish\n",
       "map01.track:4: turn: expected left or right"},
      {"map 1\nstraight 40\n  20 checkpoint\n", "map01.track: no \"finish\" line"},
      {"map 1\nstraight 40\n  20 checkpoint\n  39 cube 0\nturn left\nstraight 30\nfinish\n",
       "map01.track:4: cube is inside the turn at the end of its straight"},
      {"map 1\nstraight 40\n  10 cube 0\nfinish\n", "map01.track: no checkpoint"},
      {"map 1\nstraight 1e30\n  3e30 checkpoint\nfinish\n",
       "map01.track:2: straight: expected a length from 6 to 100000 world units"},
      {"map 1\nstraight 60\n  20 checkpoint\nturn right\nstraight 30\nturn right\nstraight 30\n"
       "turn right\nstraight 60\nfinish\n",
       "map01.track:9: this straight runs into the straight of line 2"},
      {"map 1\ntheme ../../settings\nstraight 40\n  20 checkpoint\nfinish\n",
       "map01.track:2: theme: expected one name of letters, digits, - and _"},
      {"map 1\ntitle A very long name for a level indeed\nstraight 40\n  20 checkpoint\nfinish\n",
       "map01.track:2: title: 35 characters; at most 28 fit under LEVEL N on the home screen"},
      {"map 1\ntheme Nowhere\nstraight 40\n  20 checkpoint\nfinish\n",
       "themes/Nowhere.json: no such file (a level's `theme Nowhere` names this file)"},
      // Play: walls taller than every stack the road allows, lava that burns the whole
      // stack, flags where a revived runner would start in a hazard.
      {"map 1\nstraight 40\n  4 cubes 0 x2\n  12 wall 2 2 2 2 2\n  20 checkpoint\nfinish\n",
       "map01.track:4: wall at 12 cannot be passed: the road gives at most 2 cube(s) before it"},
      {"map 5\nstraight 40\n  4 cubes 0 x2\n  12 wall 3s 3s 3s 3s 3s\n  20 checkpoint\nfinish\n",
       "map01.track:4: wall at 12 cannot be passed: the road gives at most 2 cube(s) before it "
       "and no lane has a gap, a lower or a breakable column"},
      {"map 1\nstraight 60\n  4 cubes 0 x3\n  10 wall 1 1 1 1 1\n  20 lava 11.5\n  40 checkpoint\n"
       "finish\n",
       "map01.track:5: lava at 20 across the road burns 3 cube(s) but the road gives at most 2"},
      {"map 1\nstraight 60\n  4 cubes 0 x4\n  20 lava 10 -2..0\n  24 checkpoint\nfinish\n",
       "map01.track:5: checkpoint at 24 is on the lava at 20 (line 4); move it clear"},
      {"map 1\nstraight 60\n  4 cubes 0 x4\n  20 wall 0 0 1 1 1\n  21 checkpoint\nfinish\n",
       "map01.track:5: checkpoint at 21 is against the wall at 20 (line 4)"},
  };
  LevelFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The folder is shared by the cases, so the previous source is removed first and each message
    // can be traced to a single level.
    folder.Clear();
    folder.Source("map01.track", c.source);
    const CliResult r = folder.Build();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // One mistake must stop the whole build. The map file's absence confirms the printed claim,
    // and it can be relied on because no build in this loop succeeds.
    EXPECT_NE(r.output.find("nothing written"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.Content() + "/Resources/Maps/Map1.json"));
  }
  // From the shoot lesson's map on, a ball opens a breakable wall taller than the stack.
  folder.Clear();
  // Differs from the failing map 5 case in the table by one column: the 3 without "s" can be
  // broken, and that single lane is enough although the road gives just 2 cubes.
  folder.Source("map01.track",
                "map 5\nstraight 40\n  4 cubes 0 x2\n  12 wall 3 3s 3s 3s 3s\n  20 checkpoint\n"
                "finish\n");
  const CliResult ball = folder.Build();
  EXPECT_EQ(ball.exitCode, 0) << ball.output;
  folder.Clear();
  // Both sources are correct on their own; the mistake is that they name the same map number. The
  // file name plays no part, since "first.track" also claims map 1.
  folder.Source("map01.track", "map 1\nstraight 40\n  20 checkpoint\nfinish\n");
  folder.Source("first.track", "map 1\nstraight 30\n  20 checkpoint\nfinish\n");
  const CliResult twice = folder.Build();
  EXPECT_EQ(twice.exitCode, 1);
  EXPECT_NE(twice.output.find("map 1 is also built by"), std::string::npos) << twice.output;
}

TEST(GenerateLevel, DraftsAreTheSameForASeedAndBuildWithoutMistakes) {
  struct Case {
    const char* args;
    bool straightLoses;
  };
  const Case cases[] = {
      {"--seed 1 --length 200 --difficulty 0 --mechanics walls,turns", false},
      {"--seed 2 --length 320 --difficulty 0.5 --mechanics walls,turns,lava,magnets,checkpoints",
       true},
      {"--seed 3 --length 400 --difficulty 1 --mechanics "
       "walls,turns,lava,magnets,barriers,stones,bridges,speed,balls,checkpoints,ladder",
       true},
      {"--seed 4 --length 150 --difficulty 0.8 --mechanics walls,stones,speed,bridges", true},
  };
  LevelFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The draft is written among the folder's level sources so that Build picks it up. Each case
    // overwrites the same file, and the shipped sources are already gone, so map 7 has one source
    // at a time.
    const std::string draft = folder.Content() + "/levels/map07.track";
    const std::string args =
        std::string("generate-level --map 7 --title Draft --theme Lagoon ") + c.args;
    ASSERT_EQ(RunCli(args + " --out " + draft).exitCode, 0);
    // Without --out the draft goes to standard output. Standard error is dropped in this call,
    // because a single log line in the output would break the exact comparison with the file.
    const CliResult printed = RunCli(args);
    std::string written;
    ASSERT_TRUE(stackrunner::tools::ReadTextFile(draft, written));
    EXPECT_EQ(printed.output, written) << "one seed, one draft";
    EXPECT_NE(written.find("map 7\ntitle Draft\ntheme Lagoon\n"), std::string::npos) << written;
    // The drafts pass through the same build as hand-written levels, including the checks for
    // walls that cannot be passed and badly placed flags.
    const CliResult r = folder.Build();
    EXPECT_EQ(r.exitCode, 0) << written << r.output;
    // From a little difficulty on, a runner that never steers meets a wall it cannot pass.
    if (c.straightLoses) {
      // Has to follow the build, because autoplay plays the map by number from this folder. The
      // exit code alone does not say why the run ended, so the output is searched for the wall as
      // the cause.
      const CliResult straight = RunCli("autoplay 7 --straight --content " + folder.Content());
      EXPECT_EQ(straight.exitCode, 1) << written << straight.output;
      EXPECT_NE(straight.output.find("a wall reached the body"), std::string::npos)
          << straight.output;
    }
  }
  // Bad arguments exit with 2, apart from the 1 used for mistakes in a level. The four cases are a
  // missing map number, an unknown mechanic, a difficulty above the accepted 1, and a length that
  // is not a number.
  for (const char* bad : {"--seed 1", "--map 7 --mechanics rockets", "--map 7 --difficulty 2",
                          "--map 7 --length ten"}) {
    EXPECT_EQ(RunCli(std::string("generate-level ") + bad).exitCode, 2) << bad;
  }
}

TEST(BuildLevels, ThemeFilesAreCheckedKeyByKey) {
  struct Case {
    const char* theme;
    const char* message;
  };
  // Each theme has its own materials; "Pale" is light enough for every hazard, "Brick" is
  // the colour of the walls.
  const Case cases[] = {
      {R"({"road": "T/Pale", "skies": 1})", "Odd.json: skies: unknown key"},
      {R"({"look": {"skyColour": "#ffffff"}})",
       "Odd.json: look/skyColour: SceneLook has no such field; it has skyTopColor"},
      {R"({"road": "T/Missing"})", "Odd.json: road: expected the name of a material"},
      {R"({"road": "T/Brick"})",
       "Odd.json: road: \"T/Brick\" is too close to Track/Wall (contrast 1"},
      {R"({"road": "T/Pale", "ground": "T/Pale"})",
       "Odd.json: ground: \"T/Pale\" is too close to the road (contrast 1"},
      {R"({"road": "T/Pale", "scenery": {"pieces": [{"piece": "Castle"}]}})",
       "Odd.json: scenery/pieces/0/piece: no template Maps/Scenery/Castle"},
      {R"({"road": "T/Pale", "groundHeight": 3})", "Odd.json: groundHeight: expected a number in"},
  };
  LevelFolder folder;
  // The level is correct and stays the same throughout; the theme it names is rewritten for each
  // case, so a failure can come from nowhere else.
  folder.Source("map01.track", "map 1\ntheme Odd\nstraight 40\n  20 checkpoint\nfinish\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    std::string text = c.theme;
    // The materials are spliced in just before the theme's closing brace, so {"road": "T/Missing"}
    // becomes {"road": "T/Missing", "materials": {...}}. This needs the brace to be the very last
    // character of each case. The comma is left out for a bare "{}", where it would make invalid
    // JSON.
    text.insert(text.size() - 1, std::string(text.size() > 2 ? ", " : "") +
                                     R"("materials": {"T/Pale": {"color": "#eef0f4"},)"
                                     R"( "T/Brick": {"color": "#f35e3c"}})");
    folder.Theme("Odd", text);
    const CliResult r = folder.Build();
    EXPECT_EQ(r.exitCode, 1);
    // The contrast messages are matched up to the first digit of the ratio, so small changes to
    // the calculation do not break the test.
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  // The same road colour now builds, which shows that the failures above came from the faulty
  // keys. It also shows that look, ground and scenery may be left out of a theme.
  folder.Theme("Odd", R"({"road": "T/Pale", "materials": {"T/Pale": {"color": "#eef0f4"}}})");
  const CliResult good = folder.Build();
  EXPECT_EQ(good.exitCode, 0) << good.output;
}

}  // namespace
}  // namespace content_test
