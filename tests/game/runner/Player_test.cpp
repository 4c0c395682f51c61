// Runner contacts: what each tagged object does to the runner (Player), the loss at the body
// (PlayerCheckLose), lava timing, coins, pick-ups, magnets, bridges, the ladder and the
// centre-line rule of ground pieces.
#include "game/runner/Player.h"

#include <gtest/gtest.h>

#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/core/GemManager.h"
#include "game/core/KeySave.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/MapManager.h"
#include "game/runner/PlayerCheckLose.h"
#include "game/track/LadderCollider.h"
#include "tests/game/runner/RunnerTest.h"

namespace runner_test {
namespace {

using ContactTest = RunnerTest;
using stackrunner::KeySave;

// A tagged trigger far off the track, for calling the handler directly.
engine::Collider& Touchable(RunnerTest& t, const std::string& tag,
                            const glm::vec3& at = {50.f, 0.f, 50.f}) {
  return *t.Box(tag, at, glm::vec3(1.f), true);
}

TEST_F(ContactTest, ACoinIsTakenCountedSavedSoundedShownAndAnnounced) {
  Ground(0.f, 20.f, 60.f);
  PlayerMoverment& r = MakeRunner();
  engine::Ref<engine::GameObject> coin(
      Box("Gold", {0.f, 0.5f, 3.f}, glm::vec3(0.6f), true)->GetGameObject());
  std::vector<engine::Component*> senders;
  stackrunner::EventDispatcherExtension::RegisterListener(
      nullptr, EventID::UpdateCoin,
      [&senders](engine::Component* sender, const std::any&) { senders.push_back(sender); });
  r.parAddCoin->Play();
  Seconds(0.2f);
  const float cycleBefore = r.parAddCoin->CycleTime();
  TakeSounds();
  StartRunning();
  Seconds(0.4f);
  EXPECT_FALSE(coin.IsLive());
  EXPECT_EQ(engine::Prefs::GetInt(KeySave::Gold, 0), 1);
  EXPECT_EQ(saves_.Disk().count(KeySave::Gold), 1u) << "saved at once";
  EXPECT_EQ(Controller().coinsHasGot, 1);
  EXPECT_EQ(Count(TakeSounds(), "coin"), 1);
  EXPECT_LT(r.parAddCoin->CycleTime(), cycleBefore) << "the effect restarted";
  EXPECT_TRUE(r.parAddCoin->IsEmitting());
  EXPECT_EQ(EventCount(EventID::UpdateCoin), 1);
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], &Contacts());
}

TEST_F(ContactTest, PickUpsOnTheRoadAreTakenAndDoWhatTheyAreFor) {
  Ground(0.f, 20.f, 60.f);
  PlayerMoverment& r = MakeRunner();
  engine::Ref<engine::GameObject> cube(
      Box("CollectCube", {0.f, 0.5f, 3.f}, glm::vec3(1.f), true)->GetGameObject());
  engine::Ref<engine::GameObject> gem(
      Box("Gem", {0.f, 0.5f, 5.f}, glm::vec3(0.6f), true)->GetGameObject());
  engine::Ref<engine::GameObject> magnet(
      Box("Magnet", {0.f, 0.5f, 7.f}, glm::vec3(0.6f), true)->GetGameObject());
  TakeSounds();
  StartRunning();
  Seconds(0.9f);
  EXPECT_FALSE(cube.IsLive());
  EXPECT_FALSE(gem.IsLive());
  EXPECT_FALSE(magnet.IsLive());
  EXPECT_EQ(CubeCount(), 1);
  EXPECT_EQ(stackrunner::GemManager::Gem(), 1);
  EXPECT_EQ(engine::Prefs::GetInt(KeySave::Gem, 0), 1);
  EXPECT_TRUE(r.MagnetGameObject->ActiveSelf());
  const std::vector<std::string> sounds = TakeSounds();
  EXPECT_EQ(Count(sounds, "collectCube"), 1);
  EXPECT_EQ(Count(sounds, "magnet"), 1);
}

TEST_F(ContactTest, ZonesAndMarkersActOnTheRunner) {
  PlayerMoverment& r = MakeRunner();
  stackrunner::Player& p = Contacts();

  p.OnTriggerEnter(Touchable(*this, "Speed1"));
  EXPECT_EQ(r.forwardSpeed, 12.f);
  p.OnTriggerEnter(Touchable(*this, "Speed2"));
  EXPECT_EQ(r.forwardSpeed, 12.f) << "12 is above the normal speed";
  p.OnTriggerEnter(Touchable(*this, "Speed3"));
  EXPECT_EQ(r.forwardSpeed, 16.f) << "12 is at most Speed2's 14";

  p.OnTriggerEnter(Touchable(*this, "TurnRight"));
  EXPECT_EQ(r.sttRun, 1.f);
  EXPECT_EQ(r.turn, 1);
  EXPECT_TRUE(r._lockControl);
  r._lockControl = false;
  p.OnTriggerEnter(Touchable(*this, "TurnLeft"));
  EXPECT_EQ(r.sttRun, 0.f);
  EXPECT_EQ(r.turn, -1);
  EXPECT_TRUE(r._lockControl);

  p.OnTriggerEnter(Touchable(*this, "CylinderTurnAround"));
  EXPECT_FALSE(r.checkCenterGroundPoint);
  p.OnTriggerExit(Touchable(*this, "CylinderTurnAround"));
  EXPECT_TRUE(r.checkCenterGroundPoint);

  p.OnTriggerEnter(Touchable(*this, "Untagged"));
  p.OnTriggerEnter(Touchable(*this, "Background"));
  EXPECT_TRUE(Events().empty()) << "other tags do nothing";

  p.OnTriggerEnter(Touchable(*this, "FinishLine"));
  EXPECT_TRUE(r.finish);
  EXPECT_TRUE(Controller().isFinished);
  p.OnTriggerEnter(Touchable(*this, "End"));
  EXPECT_EQ(Events(), std::vector<std::string>{"Win"});
}

TEST_F(ContactTest, LadderStepsLeaveTheMultiplierOfTheLastOneTouched) {
  MakeRunner();
  for (int number : {3, 5, 8}) {
    engine::Collider& step = Touchable(*this, "LadderCollider");
    step.GetGameObject()->AddComponent<stackrunner::LadderCollider>()->ladderNumber = number;
    Contacts().OnTriggerEnter(step);
  }
  EXPECT_EQ(Controller().Xnumber, 8);
}

TEST_F(ContactTest, LavaBurnsOneCubeAtOnceAndOneEveryHalfSecondThenLoses) {
  struct Case {
    float leaveAt;  // seconds after entering, 0 to stay
    std::vector<float> losses;
    float loseAt;  // -1: no loss of the run
  };
  const Case cases[] = {{0.f, {0.f, 0.5f, 1.f}, 1.5f}, {0.7f, {0.f, 0.5f}, -1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaveAt);
    Floor();
    PlayerMoverment& r = MakeRunner();
    for (int i = 0; i < 3; ++i) r.AddCube();
    Seconds(0.2f);
    const std::vector<engine::GameObject*> stack = Cubes();
    engine::Collider& lava = Touchable(*this, "Lava");
    Contacts().OnTriggerEnter(lava);
    std::vector<float> losses(static_cast<size_t>(3 - CubeCount()), 0.f);
    float loseAt = -1.f;
    int count = CubeCount();
    for (int frame = 1; frame <= 150; ++frame) {
      const float t = static_cast<float>(frame) * kFrame;
      Step();
      if (c.leaveAt > 0.f && std::abs(t - c.leaveAt) < 1e-4f) Contacts().OnTriggerExit(lava);
      for (; count > CubeCount(); --count) losses.push_back(t);
      if (loseAt < 0.f && EventCount(EventID::Lose) > 0) loseAt = t;
    }
    ASSERT_EQ(losses.size(), c.losses.size());
    for (size_t i = 0; i < losses.size(); ++i) EXPECT_NEAR(losses[i], c.losses[i], 0.021f) << i;
    EXPECT_NEAR(loseAt, c.loseAt, 0.021f);
    EXPECT_EQ(EventCount(EventID::Lose), c.loseAt > 0.f ? 1 : 0);
    if (CubeCount() == 1) {
      EXPECT_EQ(Cubes()[0], stack[0]) << "the newest, bottom cubes go first";
    }
    NewMap();
  }
}

TEST_F(ContactTest, EachLavaEntryBurnsOnItsOwnAndLeavingAnyLavaStopsThemAll) {
  Floor();
  PlayerMoverment& r = MakeRunner();
  for (int i = 0; i < 6; ++i) r.AddCube();
  Seconds(0.2f);
  engine::Collider& first = Touchable(*this, "Lava");
  engine::Collider& second = Touchable(*this, "Lava", {60.f, 0.f, 60.f});
  Contacts().OnTriggerEnter(first);
  Seconds(0.2f);
  Contacts().OnTriggerEnter(second);
  EXPECT_EQ(CubeCount(), 4) << "a cube at each entry";
  Seconds(0.4f);
  EXPECT_EQ(CubeCount(), 3) << "the first entry's next loss, 0.5 s after it";
  Seconds(0.2f);
  EXPECT_EQ(CubeCount(), 2) << "the second entry's, 0.5 s after that one";
  Contacts().OnTriggerExit(second);
  Seconds(2.f);
  EXPECT_EQ(CubeCount(), 2) << "leaving one lava volume stops both";
  EXPECT_EQ(EventCount(EventID::Lose), 0);
}

TEST_F(ContactTest, LavaWithAnEmptyStackLosesAtOnce) {
  MakeRunner();
  Contacts().OnTriggerEnter(Touchable(*this, "Lava"));
  EXPECT_EQ(Events(), std::vector<std::string>{"Lose"});
}

// A wall that ends the run in the frame lava is entered (map 9: lava on one side of the road,
// a high wall on the other) left the stopped runner burning: half a second later the lava
// lost the run a second time and a second lose dialog opened over the first.
TEST_F(ContactTest, LavaNoLongerBurnsARunnerWhoseRunIsOver) {
  for (const bool lostFirst : {false, true}) {
    SCOPED_TRACE(lostFirst ? "lost, then lava entered" : "lava entered, then lost");
    Floor();
    PlayerMoverment& r = MakeRunner();
    for (int i = 0; i < 3; ++i) r.AddCube();
    Seconds(0.2f);
    engine::Collider& lava = Touchable(*this, "Lava");
    if (lostFirst) r.Lose();
    Contacts().OnTriggerEnter(lava);
    if (!lostFirst) r.Lose();
    const int cubes = CubeCount();
    Seconds(2.f);
    EXPECT_EQ(EventCount(EventID::Lose), 1);
    EXPECT_EQ(CubeCount(), cubes);
    EXPECT_EQ(CubeCount(), lostFirst ? 3 : 2) << "only the entry's cube";
    NewMap();
  }
}

TEST_F(ContactTest, RunningThroughLavaCostsTheCubesOfTheTimeSpentInIt) {
  Ground(0.f, 20.f, 60.f);
  MakeRunner();
  for (int i = 0; i < 3; ++i) Runner().AddCube();
  Seconds(0.2f);
  ZoneAt("Lava", 5.f, 5.f);  // 6 units of contact at 10 units/s: 0.6 s inside
  StartRunning();
  Seconds(1.5f);
  EXPECT_EQ(CubeCount(), 1) << "one at entry, one 0.5 s later";
  EXPECT_TRUE(Runner().run);
}

TEST_F(ContactTest, AWallThatReachesTheBodyLosesTheRunOnceAndNotAfterTheFinish) {
  for (bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "after the finish" : "before the finish");
    Ground(0.f, 20.f, 60.f);
    PlayerMoverment& r = MakeRunner();
    r.AddCube();
    Seconds(0.2f);
    r.finish = finished;
    // Two boxes meeting under the body, three cubes high.
    Box("Obstacle", {-0.5f, 1.5f, 5.5f}, {1.f, 3.f, 1.f}, false);
    Box("Obstacle", {0.5f, 1.5f, 5.5f}, {1.f, 3.f, 1.f}, false);
    StartRunning();
    Seconds(1.f);
    EXPECT_EQ(EventCount(EventID::Lose), finished ? 0 : 1);
    auto* check = r.GetGameObject()->GetComponentInChildren<stackrunner::PlayerCheckLose>();
    EXPECT_EQ(check->lose, !finished);
    // After the finish the wall still takes the cube, and the empty stack wins the run, once:
    // the second box's stack check finds the run already over.
    ASSERT_GE(Events().size(), 2u);
    EXPECT_EQ(Events()[1], finished ? "Win" : "Lose");
    EXPECT_EQ(EventCount(EventID::Win), finished ? 1 : 0);
    EXPECT_FALSE(r.run);
    NewMap();
    Controller().isFinished = false;
  }
}

TEST_F(ContactTest, TwoMagnetsSwitchTheFieldOffTimeMagnetAfterTheFirst) {
  PlayerMoverment& r = MakeRunner();
  ASSERT_EQ(r.timeMagnet, 5.f);
  Contacts().OnTriggerEnter(Touchable(*this, "Magnet"));
  EXPECT_TRUE(r.MagnetGameObject->ActiveSelf());
  Seconds(1.f);
  Contacts().OnTriggerEnter(Touchable(*this, "Magnet"));
  Seconds(3.96f);
  EXPECT_TRUE(r.MagnetGameObject->ActiveSelf());
  Seconds(0.06f);
  EXPECT_FALSE(r.MagnetGameObject->ActiveSelf()) << "5 s after the first";
}

TEST_F(ContactTest, OnABridgeTheCubesKeepTheirPlaceAcrossForOneSecond) {
  Floor();
  PlayerMoverment& r = MakeRunner();
  r.AddCube();
  r.AddCube();
  Contacts().OnTriggerEnter(Touchable(*this, "Bridge"));
  using RC = engine::RigidbodyConstraints;
  for (engine::GameObject* c : Cubes())
    EXPECT_EQ(c->GetComponent<engine::Rigidbody>()->constraints,
              RC::FreezeRotation | RC::FreezePositionX | RC::FreezePositionZ);
  Seconds(0.98f);
  EXPECT_TRUE(Cubes()[0]->GetComponent<engine::Rigidbody>()->IsFrozen(RC::FreezePositionX));
  Seconds(0.04f);
  for (engine::GameObject* c : Cubes())
    EXPECT_EQ(c->GetComponent<engine::Rigidbody>()->constraints, RC::FreezeRotation);
  EXPECT_EQ(CubeCount(), 2);
}

TEST_F(ContactTest, GroundPiecesMoveTheCentreLineByTheirAxis) {
  struct Case {
    bool alongX;
    float centre;
    float yaw;
    glm::vec3 piece;
    bool expectAlongX;
    float expectCentre;
  };
  const Case cases[] = {
      {false, 3.f, 0.f, {7.f, -0.5f, 20.f}, false, 7.f},
      {false, -1.f, 0.f, {7.f, -0.5f, 20.f}, false, -1.f},  // same axis, negative centre
      {false, 2.f, 90.f, {7.f, -0.5f, -4.f}, true, -4.f},   // a new axis takes a negative z
      {true, -4.f, 90.f, {7.f, -0.5f, 6.f}, true, -4.f},    // and is then kept
      {true, 5.f, 90.f, {7.f, -0.5f, 6.f}, true, 6.f},
      {true, -4.f, 0.f, {-2.f, -0.5f, 6.f}, false, -2.f},
      {false, 3.f, 180.f, {7.f, -0.5f, 9.f}, true, 9.f},  // only a yaw of exactly 0 is along z
  };
  PlayerMoverment& r = MakeRunner();
  for (const Case& c : cases) {
    r.xzAxis = c.alongX;
    r.currentCenterGroundPoint = c.centre;
    engine::Collider& piece = *Box("Ground", c.piece, {5.f, 1.f, 5.f}, false, c.yaw);
    Contacts().OnTriggerStay(piece);
    EXPECT_EQ(r.xzAxis, c.expectAlongX) << "case centre " << c.centre << " yaw " << c.yaw;
    EXPECT_EQ(r.currentCenterGroundPoint, c.expectCentre) << "case centre " << c.centre;
  }
  r.checkCenterGroundPoint = false;
  r.xzAxis = false;
  r.currentCenterGroundPoint = 3.f;
  Contacts().OnTriggerStay(*Box("Ground", {7.f, -0.5f, 9.f}, glm::vec3(5.f), false, 90.f));
  EXPECT_FALSE(r.xzAxis);
  EXPECT_EQ(r.currentCenterGroundPoint, 3.f);
}

// A corner as the level tools build it: the turn zone (6 wide, 1 deep) stands 2.1 before the
// corner's centre, and the next straight's road covers the corner. A runner that takes the
// turn in the left lane and steers hard right as soon as it is done comes back over the end
// of that zone, which reaches into the new straight's right lane; the zone must not turn it
// again (it did: the runner spun a full circle and ended heading +z across a road along x,
// held by the sideways limit, never to end the run).
TEST_F(ContactTest, ATurnZoneTurnsTheRunnerOnceEvenWhenTouchedAgainAfterTheTurn) {
  for (const float dt : {0.02f, 0.05f}) {
    SCOPED_TRACE(testing::Message() << "frames of " << dt << " s");
    NewMap();
    const float corner = 22.5f;
    Ground(0.f, 5.f, 30.f);               // z from -10 to the corner
    Ground(28.75f, corner, 62.5f, 90.f);  // x from the corner's edge on
    Box("TurnRight", {0.f, 1.f, corner - 2.6f}, {6.f, 3.f, 1.f}, true);
    PlayerMoverment& r = MakeRunner();
    StartRunning();
    int turns = 0;
    bool wasLocked = false;
    for (float t = 0.f; t < 5.f; t += dt) {
      // The left lane up to the turn, then hard right.
      Steer(r.turn == 1 ? 1.f : -1.f);
      Step(dt);
      if (r._lockControl && !wasLocked) ++turns;
      wasLocked = r._lockControl;
    }
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(r.sttRun, 1.f) << "heading +x";
    EXPECT_TRUE(r.xzAxis);
    const glm::vec3 p = Position();
    EXPECT_GT(p.x, 20.f) << "ran on along the new straight";
    EXPECT_NEAR(p.z, corner - 2.f, 1e-3f) << "held at the right edge of the new straight";
  }
}

// The engine lets a frame last up to kMaximumDeltaTime (a hitch, a window dragged): the
// runner then moves that far in one go, and a zone it overlaps for a shorter stretch of its run
// can be stepped over without a contact. A turn zone 1 deep is met over 2 units of run (its
// depth and the contact volume's), less than a third of a second at 10 units/s, so a long frame
// could skip the turn: the runner ran on across the next straight's road, held at its far
// edge, for ever. A zone as deep as such a frame's run is met whatever the frame's phase.
TEST_F(ContactTest, ATurnZoneAsDeepAsTheLongestFramesRunIsNeverSteppedOver) {
  const float dt = engine::kMaximumDeltaTime;
  const float corner = 22.5f;
  const float deep = 10.f * dt;  // the fixture runner's speed
  for (const float depth : {1.f, deep}) {
    int missed = 0;
    for (float phase = 0.f; phase < 10.f * dt; phase += 0.25f) {
      SCOPED_TRACE(testing::Message() << "zone " << depth << " deep, runner " << phase << " back");
      NewMap();
      Ground(0.f, 5.f, 30.f);
      Ground(28.75f, corner, 62.5f, 90.f);
      // Its back face where the map builder puts it, 3.1 + 0.5 before the corner's centre.
      Box("TurnRight", {0.f, 1.f, corner - 3.1f + 0.5f + depth * 0.5f}, {6.f, 3.f, depth}, true);
      PlayerMoverment& r = MakeRunner({0.f, 0.5f, -phase});
      StartRunning();
      for (int frame = 0; frame < 15; ++frame) Step(dt);
      if (r.sttRun != 1.f) ++missed;
    }
    if (depth == 1.f)
      EXPECT_GT(missed, 0) << "a 1-deep zone is stepped over at some phase";
    else
      EXPECT_EQ(missed, 0);
  }
}

class CheckpointContactTest : public RunnerTest {
 protected:
  // A flag far off the track and a map manager that knows it (disabled: no start step).
  stackrunner::CheckPoint& Flag() {
    engine::Collider& trigger = Touchable(*this, "CheckPoint");
    auto* flag = trigger.GetGameObject()->AddComponent<stackrunner::CheckPoint>();
    if (map_ == nullptr) {
      map_ = engine::GameObject::Create("MapManager")->AddComponent<stackrunner::MapManager>();
      map_->SetEnabled(false);
      Controller().currentMapManager = map_;
    }
    map_->checkPoints.emplace_back(flag);
    return *flag;
  }
  stackrunner::MapManager* map_ = nullptr;
};

TEST_F(CheckpointContactTest, LeavingAFlagSavesTheCheckpointAndOnMapTwoAsksForTheTutorialOnce) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    engine::Prefs::SetInt(KeySave::CurrentLevel, level);
    PlayerMoverment& r = MakeRunner();
    for (int i = 0; i < 2; ++i) r.AddCube();
    r.distanceTravelled = 12.5f;
    stackrunner::CheckPoint& first = Flag();
    stackrunner::CheckPoint& second = Flag();
    Contacts().OnTriggerExit(*first.GetComponent<engine::Collider>());
    EXPECT_EQ(Controller().currentCheckPoint, 0);
    EXPECT_EQ(Controller().currentCubeCheckPoint, 2);
    EXPECT_EQ(Controller().checkPointLenght, 12.5f);
    r.AddCube();
    Contacts().OnTriggerExit(*second.GetComponent<engine::Collider>());
    EXPECT_EQ(Controller().currentCheckPoint, 1);
    EXPECT_EQ(Controller().currentCubeCheckPoint, 3);
    EXPECT_EQ(EventCount(EventID::ShowTutAddcube), level == 2 ? 1 : 0);
    NewMap();
    map_->checkPoints.clear();
  }
}

TEST_F(CheckpointContactTest, TheAddCubeTutorialIsNotAskedForOnceItWasDone) {
  engine::Prefs::SetInt(KeySave::CurrentLevel, 2);
  engine::Prefs::SetInt(KeySave::IsTutAddCube, 1);
  MakeRunner();
  Contacts().OnTriggerExit(*Flag().GetComponent<engine::Collider>());
  EXPECT_EQ(EventCount(EventID::ShowTutAddcube), 0);
  EXPECT_EQ(Controller().currentCheckPoint, 0);
}

}  // namespace
}  // namespace runner_test
