/*
 * Drives a level controller through loading, reviving, advancing and resetting, with small fixture
 * maps in place of a real gameplay scene. The fixture sets the content root and registers the
 * components first, then Start adds the controller and steps one frame, which loads the map.
 * Effects that come later, such as the delayed UpdateInfoMap post or the removal of a destroyed
 * map, need further steps before a test may look at them. A listener registered by the fixture
 * records the sender and the map's length at each post. Tests that need several first launches
 * build a local engine for each case.
 */
#include "game/flow/GamePlayController.h"

#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/GameComponents.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/GameManager.h"
#include "game/flow/MapManager.h"
#include "game/runner/PlayerMoverment.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

using engine::Prefs;

// With frames of 0.02 s the 0.1 s wait before UpdateInfoMap spans about five steps, so the tests
// can look on either side of it.
constexpr float kFrame = 0.02f;

// A gameplay scene in code with the maps of tests/fixtures/flow: Map1, Map2 and Map7 have a
// path of two 10-unit segments and two flags (marks 0 and 1); Map3 has no MapManager.
class GamePlayControllerTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the save store and the engine already exist
  // when the listener is registered.
  GamePlayControllerTest() {
    engine::Resources::SetContentRoot(STACKRUNNER_FIXTURES_DIR "/flow");
    RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::Platform::ResetForTests();
    // The callback goes through controller_, which is null until Start. Tests that never call
    // Start therefore step for less than the 0.1 s after which the post comes.
    EventDispatcherExtension::RegisterListener(
        nullptr, EventID::UpdateInfoMap, [this](engine::Component* sender, const std::any&) {
          infoSenders_.push_back(sender);
          // The map is measured by the time the screen hears of it.
          const MapManager* map = Controller().currentMapManager.Get();
          // A measured length is zero or more, so -1 marks a post that came without a live map.
          infoLengths_.push_back(map != nullptr ? map->totalLenght : -1.f);
        });
  }
  // The content root is set by a static call and outlives the fixture, so it is pointed back at
  // the real content here.
  ~GamePlayControllerTest() override { engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR); }

  // Creates the controller (maxLevelNumber 10) and runs its start step.
  GamePlayController& Start(int loadLevel = 0) {
    controller_ =
        engine::GameObject::Create("GamePlayController")->AddComponent<GamePlayController>();
    // Both fields are set between AddComponent and the step, because the start step already loads
    // the map and takes a nonzero loadLevel in place of the saved level.
    controller_->maxLevelNumber = 10;
    controller_->loadLevel = loadLevel;
    engine_.Step(kFrame);
    return *controller_;
  }
  GamePlayController& Controller() { return *controller_; }
  // Gives a readable name even when no map is live, so a failed comparison prints "(none)" and no
  // null is followed.
  std::string MapName() {
    const MapManager* map = controller_->currentMapManager.Get();
    return map != nullptr ? map->GetGameObject()->Name() : "(none)";
  }
  void Seconds(float seconds) {
    // Runs whole frames only, rounding up. The 1e-4 margin absorbs the rounding error of the
    // summed t: 0.06 s must give three steps, and a sum landing just under 0.06 would otherwise
    // add a fourth.
    for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) engine_.Step(kFrame);
  }

  // Declared before engine_, so the saves are set up before the engine starts and torn down after
  // it is gone.
  game_test::TestSaves saves_;
  engine::Engine engine_;
  GamePlayController* controller_ = nullptr;
  std::vector<engine::Component*> infoSenders_;
  std::vector<float> infoLengths_;
};

TEST_F(GamePlayControllerTest, MapPathIsThePrefixAndTheNumberInDecimal) {
  EXPECT_EQ(GamePlayController::MapPath(1), "Maps/Map1");
  EXPECT_EQ(GamePlayController::MapPath(12), "Maps/Map12");
}

TEST_F(GamePlayControllerTest, StartLoadsTheSavedLevelOrTheEditorOverride) {
  struct Case {
    const char* name;
    int savedLevel;  // 0: absent
    int loadLevel;
    const char* map;
  };
  const Case cases[] = {
      {"first launch", 0, 0, "Map1"},
      {"saved level", 2, 0, "Map2"},
      {"editor override", 2, 7, "Map7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine per case gives every controller a first start step. The variable may be called
    // engine because a name in front of :: is looked up among namespaces and types only.
    engine::Engine engine;
    // Clears what the case before stored, so "first launch" would hold at any place in the table.
    Prefs::DeleteAll();
    // A 0 leaves the key absent instead of storing a zero; the controller then has to fall back to
    // map 1.
    if (c.savedLevel != 0) Prefs::SetInt("CurrentLevel", c.savedLevel);
    auto* controller =
        engine::GameObject::Create("GamePlayController")->AddComponent<GamePlayController>();
    controller->loadLevel = c.loadLevel;
    engine.Step(kFrame);
    ASSERT_TRUE(controller->currentMapManager.IsLive());
    engine::GameObject* map = controller->currentMapManager->GetGameObject();
    EXPECT_EQ(map->Name(), c.map);
    EXPECT_EQ(map->GetTransform()->Position(), glm::vec3(0.f));
    // No flag has been reached yet; 0 would already mean the first flag.
    EXPECT_EQ(controller->currentCheckPoint, -1);
    EXPECT_TRUE(controller->canAddCube);
  }
}

TEST_F(GamePlayControllerTest, EveryReloadUsesTheEditorOverride) {
  Prefs::SetInt("CurrentLevel", 2);
  Start(7);
  Controller().NextLevel();
  Controller().DestroyMap();
  // The destroyed map goes away during a step, so one is run before the next map is loaded.
  engine_.Step(kFrame);
  Controller().LoadCurrentLevel();
  // NextLevel moved the save from 2 to 3, yet the reload still picks 7: the override replaces the
  // number to load and leaves the save alone.
  EXPECT_EQ(MapName(), "Map7");
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 3) << "the saved level still advances";
}

// Two failures share one fallback: map 4 has no template at all, while map 3 has one whose root
// lacks the manager. Each logs its own reason and ends on map 1.
TEST_F(GamePlayControllerTest, AMapNumberWithoutATemplateLogsThePathAndLoadsMapOne) {
  struct Case {
    int level;
    const char* logged;
  };
  const Case cases[] = {
      {4, "GamePlayController: [Maps/Map4] no map 4, loading map 1 (Maps/Map1) instead"},
      {3, "GamePlayController: [Maps/Map3] the map's root has no MapManager"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    engine::Engine engine;
    Prefs::SetInt("CurrentLevel", c.level);
    engine::LogCapture log;
    auto* controller =
        engine::GameObject::Create("GamePlayController")->AddComponent<GamePlayController>();
    engine.Step(kFrame);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, c.logged), 1);
    // For level 4 this text is part of the message counted above, so one log line satisfies both
    // checks.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "loading map 1 (Maps/Map1) instead"), 1);
    ASSERT_TRUE(controller->currentMapManager.IsLive());
    EXPECT_EQ(controller->currentMapManager->GetGameObject()->Name(), "Map1");
    // The rejected Map3 object is only gone after another step.
    engine.Step(kFrame);
    EXPECT_EQ(engine::GameObject::Find("Map3"), nullptr) << "a map without manager is removed";
  }
}

TEST_F(GamePlayControllerTest, UpdateInfoMapFollowsATenthOfASecondLaterInRealTime) {
  engine::Time::SetTimeScale(0.f);  // paused: the wait is in real time
  Start();
  // Together with the frame in Start at most 0.08 s have passed, short of the 0.1 s wait. The next
  // 0.06 s bring it to at least 0.12 s.
  Seconds(0.06f);
  EXPECT_TRUE(infoSenders_.empty());
  Seconds(0.06f);
  EXPECT_EQ(infoSenders_, std::vector<engine::Component*>{controller_});
  EXPECT_EQ(infoLengths_, std::vector<float>{20.f});
  ASSERT_TRUE(Controller().currentMapManager.IsLive());
  // A mark's sum includes the segment at its own index, so mark 0 gives 10 and mark 1 gives 10 +
  // 10 = 20.
  EXPECT_EQ(Controller().currentMapManager->checkPointLenght, (std::vector<float>{10.f, 20.f}));
  Seconds(0.5f);
  EXPECT_EQ(infoSenders_.size(), 1u) << "once per map";
  engine::Time::SetTimeScale(1.f);
}

TEST_F(GamePlayControllerTest, CheckPointDistanceIsKeptOnlyForARestore) {
  Start();
  for (bool restore : {false, true}) {
    SCOPED_TRACE(restore);
    // Set anew in each pass, because the pass without a restore leaves it at 0.
    Controller().checkPointLenght = 12.5f;
    Controller().loadFromCheckPoint = restore;
    Controller().DestroyMap();
    engine_.Step(kFrame);
    Controller().LoadLevel(1);
    EXPECT_FLOAT_EQ(Controller().checkPointLenght, restore ? 12.5f : 0.f);
  }
}

TEST_F(GamePlayControllerTest, ARevivalPutsTheNewRunnerBackBeforeTheMapInfoIsPosted) {
  Start();
  // Waiting past 0.1 s keeps the first map's post from being counted as the second's.
  Seconds(0.2f);           // the first map's post is out
  engine::LogCapture log;  // a bare runner logs what it lacks
  GamePlayController& c = Controller();
  c.loadFromCheckPoint = true;
  c.playerPos = {0.f, 0.f, 12.f};
  // A yaw of 90 and an sttRun of 1 describe the same heading, +x.
  c.playerRotate = engine::EulerToQuat({0.f, 90.f, 0.f});
  c.playerScale = {1.f, 1.f, 1.f};
  c.sttRun = 1.f;
  c.DestroyMap();
  engine_.Step(kFrame);
  infoSenders_.clear();
  c.LoadLevel(1);
  // The map's runner (the fixture maps have none; the template would carry it).
  engine::GameObject* runnerObject =
      engine::GameObject::Create("Runner", c.currentMapManager->GetTransform());
  // Added after LoadLevel but before the next step, so the new map's start step still finds the
  // runner among its children.
  auto* runner = runnerObject->AddComponent<PlayerMoverment>();
  // Starts at a place the runner never takes. If no post came it would stay -1, and a post ahead
  // of the restore would record the origin; both fail the check below.
  glm::vec3 atPost{-1.f};
  EventDispatcherExtension::RegisterListener(
      nullptr, EventID::UpdateInfoMap,
      [&](engine::Component*, const std::any&) { atPost = runner->GetTransform()->Position(); });

  Seconds(0.06f);
  EXPECT_EQ(c.currentMapManager->playerMoverment.Get(), runner) << "gathered at map start";
  EXPECT_EQ(runner->GetTransform()->Position(), glm::vec3(0.f)) << "not yet";
  Seconds(0.06f);
  EXPECT_EQ(runner->GetTransform()->Position(), c.playerPos);
  EXPECT_EQ(atPost, c.playerPos) << "the restore is scheduled first";
  EXPECT_EQ(infoSenders_.size(), 1u);
}

TEST_F(GamePlayControllerTest, SaveCheckPointTakesTheSnapshotAndTheFlagIndex) {
  Start();
  engine_.Step(kFrame);  // the map's start step gathers its flags
  const MapManager& map = *Controller().currentMapManager;
  ASSERT_EQ(map.checkPoints.size(), 2u);
  engine::GameObject* runner = engine::GameObject::Create("Runner");
  engine::Transform* t = runner->GetTransform();
  t->SetPosition({1.f, 2.f, 3.f});
  t->SetEulerAngles({0.f, 90.f, 0.f});
  t->SetLocalScale({1.f, 1.5f, 1.f});

  // The heading 1 and the turn -1 differ, so mixing up the two arguments would show.
  Controller().SaveCheckPoint(4, map.checkPoints[1].Get(), t, 1.f, -1.f);
  EXPECT_EQ(Controller().currentCubeCheckPoint, 4);
  EXPECT_EQ(Controller().currentCheckPoint, 1);
  EXPECT_EQ(Controller().playerPos, glm::vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(Controller().playerScale, glm::vec3(1.f, 1.5f, 1.f));
  // A dot product near 1 means the same rotation. The opposite quaternion would turn things
  // equally but give -1, so the sign has to match too.
  EXPECT_NEAR(glm::dot(Controller().playerRotate, t->Rotation()), 1.f, 1e-5f);
  EXPECT_EQ(Controller().sttRun, 1.f);
  EXPECT_EQ(Controller().turn, -1.f);

  // This flag is not in the map's list, so its index is -1, which also replaces the 1 saved
  // before.
  CheckPoint* stray = engine::GameObject::Create("Stray")->AddComponent<CheckPoint>();
  Controller().SaveCheckPoint(2, stray, t, 0.f, 0.f);
  EXPECT_EQ(Controller().currentCheckPoint, -1);
}

TEST_F(GamePlayControllerTest, NextLevelAdvancesTheMapAndTheShownLevel) {
  Start();
  struct Case {
    int level, shown;  // 0: absent
    int nextLevel, nextShown;
  };
  // The two numbers advance independently, and an absent one counts as 0, giving 1. Level 9 still
  // advances normally to 10, the maximum set by Start.
  const Case cases[] = {{5, 3, 6, 4}, {0, 0, 1, 1}, {9, 9, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Prefs::DeleteAll();
    if (c.level != 0) Prefs::SetInt("CurrentLevel", c.level);
    if (c.shown != 0) Prefs::SetInt("CurrentLevelUI", c.shown);
    Controller().NextLevel();
    saves_.Reopen();  // saved, not only set
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), c.nextLevel);
    EXPECT_EQ(Prefs::GetInt("CurrentLevelUI"), c.nextShown);
  }
}

TEST_F(GamePlayControllerTest, PastTheLastMapNextLevelDrawsFromTwoToTheOneBeforeLast) {
  Start();
  engine::Random::Seed(11);
  std::set<int> drawn;
  for (int i = 0; i < 300; ++i) {
    // Put back to the last map in every pass: the draw stores a smaller number, from which
    // NextLevel would just add one.
    Prefs::SetInt("CurrentLevel", 10);
    Prefs::SetInt("CurrentLevelUI", 40 + i);
    Controller().NextLevel();
    drawn.insert(Prefs::GetInt("CurrentLevel"));
    EXPECT_EQ(Prefs::GetInt("CurrentLevelUI"), 41 + i);
  }
  // Eight values over 300 draws leave practically no chance of a gap, and the fixed seed repeats
  // the same draws in each run.
  EXPECT_EQ(drawn, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(GamePlayControllerTest, ResetDataClearsTheAttemptIncludingMultiplierAndFinish) {
  Start();
  GamePlayController& c = Controller();
  // Every field gets a value other than its reset value, so a field that ResetData skips is
  // noticed.
  c.loadFromCheckPoint = true;
  c.currentLenght = 40.f;
  c.coinsHasGot = 7;
  c.currentCubeCheckPoint = 5;
  c.currentCheckPoint = 1;
  c.canAddCube = false;
  c.Xnumber = 12;
  c.isFinished = true;
  c.isShowRevival = true;
  c.checkPointLenght = 22.f;
  c.playerPos = {1.f, 2.f, 3.f};
  c.sttRun = 2.f;

  c.ResetData();
  EXPECT_FALSE(c.loadFromCheckPoint);
  EXPECT_EQ(c.currentLenght, 0.f);
  EXPECT_EQ(c.coinsHasGot, 0);
  EXPECT_EQ(c.currentCubeCheckPoint, 0);
  EXPECT_EQ(c.currentCheckPoint, -1);
  EXPECT_TRUE(c.canAddCube);
  EXPECT_EQ(c.Xnumber, 0);
  EXPECT_FALSE(c.isFinished);
  // Left as they were.
  EXPECT_TRUE(c.isShowRevival);
  EXPECT_EQ(c.checkPointLenght, 22.f);
  EXPECT_EQ(c.playerPos, glm::vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(c.sttRun, 2.f);
}

TEST_F(GamePlayControllerTest, DestroyMapRemovesTheWholeMapAndReclaimsMemory) {
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  gm->SetEnabled(false);  // no boot sequence here
  Start();
  // Weak handles, as a raw pointer could not be asked whether its object still exists after the
  // step.
  engine::Ref<engine::GameObject> map = Controller().currentMapManager->GetGameObject();
  engine::Ref<engine::GameObject> flag = engine::GameObject::Find("Flag1");
  ASSERT_TRUE(flag.IsLive());
  // Earlier steps may have reclaimed memory as well, so only the increase is compared.
  const int reclaimed = engine::Platform::ReclaimMemoryCount();
  Controller().DestroyMap();
  engine_.Step(kFrame);
  EXPECT_FALSE(map.IsLive());
  EXPECT_FALSE(flag.IsLive());
  EXPECT_EQ(engine::Platform::ReclaimMemoryCount(), reclaimed + 1);
}

TEST_F(GamePlayControllerTest, ASecondControllerRemovesItselfAndLoadsNoMap) {
  Start();
  auto* copy = engine::GameObject::Create("GamePlayController")->AddComponent<GamePlayController>();
  // Taken before the step, since the copy's component and object are destroyed during it.
  engine::Ref<engine::GameObject> copyObject = copy->GetGameObject();
  engine_.Step(kFrame);
  EXPECT_FALSE(copyObject.IsLive());
  EXPECT_EQ(GamePlayController::instance.Get(), controller_);
  EXPECT_EQ(engine::Engine::Get().GetWorld().FindObjectsOfType<MapManager>().size(), 1u);
}

}  // namespace
}  // namespace stackrunner
