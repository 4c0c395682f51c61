/*
 * Checks how a map measures its path, places its checkpoints along it and hides scenery on weaker
 * devices. The fixture builds a small map in code, and a test adds flags and marks before the
 * first step, in which the manager gathers the flags and computes the distances. Some tests call
 * GetVariableNeeded and then GetCheckPointDistance themselves to measure the same map again. That
 * order matters, because without gathered flags no distances are produced.
 */
#include "game/flow/MapManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenPath.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/GameManager.h"

namespace stackrunner {
namespace {

// A map built in code: a root with MapManager, a path whose segments are 0, 4, 6 and 5
// world units long, and a "Flags" parent for checkpoint flags.
class MapManagerTest : public ::testing::Test {
 protected:
  MapManagerTest() {
    root_ = engine::GameObject::Create("Map");
    map_ = root_->AddComponent<MapManager>();
    engine::GameObject* pathObject = engine::GameObject::Create("Path", root_->GetTransform());
    auto* path = pathObject->AddComponent<engine::TweenPath>();
    // The path object sits at the origin, so the first segment, from there to the first point, has
    // length 0. The others are 4 along z, 6 along x and 5 along z, 15 in all.
    path->wayPoints = {{0, 0, 0}, {0, 0, 4}, {6, 0, 4}, {6, 0, 9}};
    map_->trackPath = path;
    flags_ = engine::GameObject::Create("Flags", root_->GetTransform());
  }

  // Flags go under the common "Flags" parent unless a test names another one, which decides their
  // sibling index.
  CheckPoint* AddFlag(const char* name, engine::GameObject* parent = nullptr) {
    engine::GameObject* flag =
        engine::GameObject::Create(name, (parent ? parent : flags_)->GetTransform());
    flag->SetTag("CheckPoint");
    return flag->AddComponent<CheckPoint>();
  }
  void Start() { engine_.Step(0.02f); }

  engine::Engine engine_;
  engine::GameObject* root_;
  MapManager* map_;
  engine::GameObject* flags_;
};

TEST_F(MapManagerTest, MeasuresThePathAndTheDistanceOfEachCheckPoint) {
  AddFlag("Flag1");
  AddFlag("Flag2");
  map_->CheckPointMark = {1, 2};
  Start();
  EXPECT_FLOAT_EQ(map_->totalLenght, 15.f);
  // Mark 1 covers 0 + 4 = 4 and mark 2 covers 0 + 4 + 6 = 10.
  EXPECT_EQ(map_->checkPointLenght, (std::vector<float>{4.f, 10.f}));
}

TEST_F(MapManagerTest, EachMarkSumsTheSegmentsUpToItsIndex) {
  struct Case {
    int mark;
    float distance;
  };
  // A mark below the first segment sums nothing, and one past the last, such as 9, stops at the
  // full 15.
  const Case cases[] = {{-1, 0.f}, {0, 0.f}, {1, 4.f}, {3, 15.f}, {9, 15.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    // Emptied so that the list holds this case's distance alone.
    map_->checkPointLenght.clear();
    map_->CheckPointMark = {c.mark};
    AddFlag("Flag");
    map_->GetVariableNeeded();
    map_->GetCheckPointDistance();
    EXPECT_EQ(map_->checkPointLenght, std::vector<float>{c.distance});
  }
}

// The marks decide the count; the flags only have to be present. One flag with three marks still
// gives three distances.
TEST_F(MapManagerTest, OneDistancePerMarkWhateverTheNumberOfFlags) {
  AddFlag("OnlyFlag");
  map_->CheckPointMark = {0, 1, 2};
  Start();
  EXPECT_EQ(map_->checkPointLenght.size(), 3u);
}

TEST_F(MapManagerTest, WithoutFlagsOrMarksThereAreNoCheckPointDistances) {
  map_->CheckPointMark = {1, 2};
  Start();
  EXPECT_TRUE(map_->checkPoints.empty());
  EXPECT_TRUE(map_->checkPointLenght.empty());
  EXPECT_FLOAT_EQ(map_->totalLenght, 15.f);

  // The reverse case: a flag is there now, but no marks.
  AddFlag("Flag");
  map_->CheckPointMark.clear();
  map_->GetVariableNeeded();
  map_->GetCheckPointDistance();
  EXPECT_TRUE(map_->checkPointLenght.empty());
}

TEST_F(MapManagerTest, FlagsAreOrderedBySiblingIndexAndIndexedInThatOrder) {
  // The flags are created in the order 5, 2, 0, then placed as children 5, 2 and 0.
  CheckPoint* five = AddFlag("Child5");
  CheckPoint* two = AddFlag("Child2");
  CheckPoint* zero = AddFlag("Child0");
  // Three poles bring the parent to six children, so that index 5 exists.
  for (int i = 0; i < 3; ++i) engine::GameObject::Create("Pole", flags_->GetTransform());
  // The highest index is placed first. Moving Child5 to the end and then Child2 to place 2 leaves
  // Child0 in front, so no later move disturbs an earlier one.
  five->GetTransform()->SetSiblingIndex(5);
  two->GetTransform()->SetSiblingIndex(2);
  zero->GetTransform()->SetSiblingIndex(0);
  ASSERT_EQ(five->GetTransform()->GetSiblingIndex(), 5);
  ASSERT_EQ(two->GetTransform()->GetSiblingIndex(), 2);
  ASSERT_EQ(zero->GetTransform()->GetSiblingIndex(), 0);
  Start();
  ASSERT_EQ(map_->checkPoints.size(), 3u);
  EXPECT_EQ(map_->checkPoints[0].Get(), zero);
  EXPECT_EQ(map_->checkPoints[1].Get(), two);
  EXPECT_EQ(map_->checkPoints[2].Get(), five);
  // The result is the place in the gathered list, 2, and not the sibling index, 5.
  EXPECT_EQ(map_->CheckIndexCheckPoint(five), 2);
  EXPECT_EQ(map_->CheckIndexCheckPoint(zero), 0);

  engine::GameObject* otherMap = engine::GameObject::Create("OtherMap");
  // Created after the gathering and under another root, so it is not in the list.
  EXPECT_EQ(map_->CheckIndexCheckPoint(AddFlag("Foreign", otherMap)), -1);
  EXPECT_EQ(map_->CheckIndexCheckPoint(nullptr), -1);
}

// Each flag is the only child of its own parent, so both have index 0 and the sort must not swap
// them.
TEST_F(MapManagerTest, FlagsWithEqualSiblingIndexKeepTheEnginesOrder) {
  engine::GameObject* a = engine::GameObject::Create("A", root_->GetTransform());
  engine::GameObject* b = engine::GameObject::Create("B", root_->GetTransform());
  CheckPoint* first = AddFlag("First", a);
  CheckPoint* second = AddFlag("Second", b);
  Start();
  ASSERT_EQ(map_->checkPoints.size(), 2u);
  EXPECT_EQ(map_->checkPoints[0].Get(), first);
  EXPECT_EQ(map_->checkPoints[1].Get(), second);
}

TEST_F(MapManagerTest, InactiveFlagsAreNotGathered) {
  AddFlag("Hidden")->GetGameObject()->SetActive(false);
  Start();
  EXPECT_TRUE(map_->checkPoints.empty());
}

TEST_F(MapManagerTest, SceneryIsHiddenOnlyOnDevicesThatAreNotCapable) {
  struct Case {
    const char* name;
    bool gameManager;
    bool deviceQuality;
    bool sceneryActive;
  };
  const Case cases[] = {
      {"not capable", true, false, false},
      {"capable", true, true, true},
      {"no GameManager", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    engine::GameObject* scenery = engine::GameObject::Create("Hills");
    scenery->SetTag("Background");
    // Has no "Background" tag, so it shows that hiding is limited to tagged objects.
    engine::GameObject* road = engine::GameObject::Create("Road");
    if (c.gameManager) {
      auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
      // Set before the step in which the map decides about the scenery.
      gm->DeviceQuality = c.deviceQuality;  // as graded at creation
      gm->SetEnabled(false);                // no boot sequence here
    }
    engine::GameObject::Create("Map")->AddComponent<MapManager>();
    engine::LogCapture log;  // the map has no path: logged
    engine.Step(0.02f);
    EXPECT_EQ(scenery->ActiveSelf(), c.sceneryActive);
    EXPECT_TRUE(road->ActiveSelf());
  }
}

TEST_F(MapManagerTest, AMapWithoutPathLogsAndMeasuresZero) {
  map_->trackPath = nullptr;
  engine::LogCapture log;
  Start();
  EXPECT_FLOAT_EQ(map_->totalLenght, 0.f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "MapManager: [Map] no trackPath"), 1);
}

}  // namespace
}  // namespace stackrunner
