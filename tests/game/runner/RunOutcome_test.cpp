// The end of a run and the restart at a checkpoint: End, Lose with its single revival offer,
// the checkpoint snapshot and the restore of a new runner, the two tutorial requests, and the
// runner's bus listeners.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/core/EventDispatcher.h"
#include "game/core/KeySave.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/MapManager.h"
#include "tests/game/runner/RunnerTest.h"

namespace runner_test {
namespace {

using OutcomeTest = RunnerTest;
using stackrunner::KeySave;

// A final result is expected in two situations: no checkpoint (-1), or a checkpoint whose offer
// has already been shown. The third row uses checkpoint 2 to show that the index itself does not
// matter, as long as it is not -1.
TEST_F(OutcomeTest, LoseOffersOneRevivalOnceACheckpointWasSavedElseItIsFinal) {
  struct Case {
    int checkpoint;
    bool offered;  // the revival offer was already shown in this attempt
    const char* event;
    int coinsAfter;
  };
  const Case cases[] = {{-1, false, "Lose", 0},
                        {0, false, "ShowRevival", 4},
                        {2, false, "ShowRevival", 4},
                        {0, true, "Lose", 0},
                        {-1, true, "Lose", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.checkpoint) + (c.offered ? " offered" : ""));
    PlayerMoverment& r = MakeRunner();
    StartRunning();
    GamePlayController& g = Controller();
    g.currentCheckPoint = c.checkpoint;
    g.isShowRevival = c.offered;
    // This flag, isFinished and the four coins start at values a final loss must change. With
    // false or zero here, the checks below could not tell clearing from doing nothing.
    g.loadFromCheckPoint = true;
    g.isFinished = true;
    g.coinsHasGot = 4;
    // StartRunning has already journalled ChangeUI, so the check counts from here: Lose must add
    // exactly one entry, not two.
    const size_t before = Events().size();
    r.Lose();
    ASSERT_EQ(Events().size(), before + 1);
    EXPECT_EQ(Events().back(), c.event);
    EXPECT_EQ(g.coinsHasGot, c.coinsAfter);
    const bool final = std::string(c.event) == "Lose";
    // On an offer the flag keeps the value the row gave it, so Lose itself does not mark the offer
    // as shown.
    EXPECT_EQ(g.isShowRevival, final ? false : c.offered);
    EXPECT_EQ(g.loadFromCheckPoint, !final);
    EXPECT_EQ(g.isFinished, !final);
    EXPECT_FALSE(r.run);
    EXPECT_TRUE(r._lockControl);
    EXPECT_EQ(r._rigidbody->constraints, engine::RigidbodyConstraints::FreezeAll);
    // Destroys this row's runner and empties the journal, leaving r dangling. The controller lives
    // on, which is why each row sets its fields again.
    NewMap();
  }
}

TEST_F(OutcomeTest, EndPostsWinClearsTheRunFlagsAndLeavesTheReward) {
  PlayerMoverment& r = MakeRunner();
  StartRunning();
  GamePlayController& g = Controller();
  g.loadFromCheckPoint = g.isShowRevival = g.isFinished = true;
  g.coinsHasGot = 5;
  g.Xnumber = 7;
  r.End();
  EXPECT_EQ(Events(), (std::vector<std::string>{"ChangeUI", "Win"}));
  EXPECT_FALSE(g.loadFromCheckPoint);
  EXPECT_FALSE(g.isShowRevival);
  EXPECT_FALSE(g.isFinished);
  EXPECT_EQ(g.coinsHasGot, 5);
  EXPECT_EQ(g.Xnumber, 7);
  EXPECT_FALSE(r.run);
  // Taken after End, so the 15 frames of full steering that follow would reveal sideways drift as
  // well as forward motion.
  const glm::vec3 at = Position();
  Steer(1.f);
  Seconds(0.3f);
  EXPECT_EQ(Position(), at) << "a stopped runner stays stopped";
}

TEST_F(OutcomeTest, ARunEndsOnceWhateverElseItMeetsInTheSameMoment) {
  // The stack burnt away in lava and a wall met in the same frame: one revival offer, not an
  // offer and a lose dialog; and a wall after the finish line does not lose a won run.
  struct Case {
    const char* first;
    const char* then;
    std::vector<std::string> events;
  };
  const Case cases[] = {{"Lose", "Lose", {"ChangeUI", "ShowRevival"}},
                        {"End", "Lose", {"ChangeUI", "Win"}},
                        {"End", "End", {"ChangeUI", "Win"}},
                        {"Lose", "End", {"ChangeUI", "ShowRevival"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.then);
    PlayerMoverment& r = MakeRunner();
    StartRunning();
    GamePlayController& g = Controller();
    // A saved checkpoint makes the first Lose an offer. Without it, the rows that begin with Lose
    // would post Lose instead of ShowRevival.
    g.currentCheckPoint = 0;
    for (const char* call : {c.first, c.then}) {
      if (std::string(call) == "Lose") {
        r.Lose();
        // With the flag up, a second Lose that got through would post Lose, as the checkpoint 0
        // row with the offer shown does in the first test. The flag outlives NewMap, so the last
        // row gets its offer because the End row before it cleared the flag.
        g.isShowRevival = true;  // as the revival offer does when it opens
      } else {
        r.End();
      }
    }
    EXPECT_EQ(Events(), c.events);
    NewMap();
  }
}

// A corner: a straight along z at x = 0 up to z = 1.5, then one along x centred on z = 3.5.
class RestoreTest : public RunnerTest {
 protected:
  void Track() {
    // Centre z = -1.75 and length 6.5 span z from -5 to 1.5. The second piece, turned by 90
    // degrees, covers z from 1 to 6 and x from -2.5 to 57.5, so the two overlap by 0.5 and leave
    // no gap at the corner.
    Ground(0.f, -1.75f, 6.5f);
    Box("Ground", {27.5f, -0.5f, 3.5f}, {5.f, 1.f, 60.f}, false, 90.f);
  }
  stackrunner::CheckPoint& Flag(const glm::vec3& at) {
    engine::BoxCollider* trigger = Box("CheckPoint", at, {1.f, 4.f, 6.f}, true);
    auto* flag = trigger->GetGameObject()->AddComponent<stackrunner::CheckPoint>();
    // The manager has no parent and so outlives NewMap, while the trigger hangs under the map and
    // goes with it. The flag is the sole entry in the list, which is why the test expects
    // checkpoint index 0.
    auto* maps = engine::GameObject::Create("Maps")->AddComponent<stackrunner::MapManager>();
    maps->SetEnabled(false);
    maps->checkPoints.emplace_back(flag);
    Controller().currentMapManager = maps;
    return *flag;
  }
};

TEST_F(RestoreTest, ARunnerRestoredAfterARightTurnWithSixCubesStandsThenRunsAlongX) {
  Track();
  PlayerMoverment& first = MakeRunner();
  for (int i = 0; i < 6; ++i) first.AddCube();
  // Lets the stack settle before the run, so that the turn starts with the six cubes at rest.
  Seconds(0.3f);
  StartRunning();
  first.TurnRight();
  first.LockControlOnTurn(true);
  Seconds(1.5f);
  ASSERT_FALSE(first._lockControl) << "the turn is over";
  ASSERT_TRUE(first.xzAxis) << "the ground along x took over the centre line";
  ASSERT_EQ(CubeCount(), 6);
  first.SaveCheckPoint(&Flag(Position() + glm::vec3(0.f, 1.5f, 0.f)));
  GamePlayController& g = Controller();
  EXPECT_EQ(g.currentCheckPoint, 0);
  EXPECT_EQ(g.currentCubeCheckPoint, 6);
  EXPECT_EQ(g.sttRun, 1.f);
  EXPECT_EQ(g.turn, 1.f);
  EXPECT_EQ(g.checkPointLenght, first.distanceTravelled);
  // No frame has passed since SaveCheckPoint, so this is the position that was saved.
  const glm::vec3 saved = Position();
  const float distance = first.distanceTravelled;

  // The revival: a new map with a new runner, restored 0.1 s later.
  NewMap();
  // Must be set before MakeRunner, because the frame stepped there runs the start step, which
  // already has to take over the distance and leave out the start cubes.
  g.loadFromCheckPoint = true;
  Track();
  PlayerMoverment& r = MakeRunner();
  EXPECT_EQ(r.distanceTravelled, distance);
  EXPECT_EQ(CubeCount(), 0) << "no start cubes on a restart";
  // Four frames here and the one inside MakeRunner make 5 x 0.02 = 0.1 s.
  Seconds(0.08f);
  r.LoadCheckPoint();
  EXPECT_EQ(CubeCount(), 6);
  EXPECT_EQ(r.sttRun, 1.f);
  EXPECT_EQ(r.turn, 1);
  EXPECT_EQ(r.angle, 90.f);
  EXPECT_TRUE(r.checkCenterGroundPoint);
  EXPECT_FALSE(r.Trail->ActiveSelf());
  EXPECT_NEAR(glm::distance(Position(), saved), 0.f, 1e-5f);
  // Six frames, just past the tenth of a second after which the trail and the camera rig come
  // back.
  Seconds(0.12f);
  EXPECT_TRUE(r.Trail->ActiveSelf());
  EXPECT_EQ(r.CameraParent->GetTransform()->Parent(), r.GetTransform()->Parent());
  EXPECT_EQ(r.AsisCam, glm::vec3(0.f, 6.f, -8.f)) << "the template's camera place";
  Seconds(0.5f);
  EXPECT_FALSE(r.run);
  EXPECT_NEAR(glm::distance(Position(), saved), 0.f, 1e-5f) << "it stands until steered";
  EXPECT_EQ(EventCount(EventID::ChangeUI), 0);
  EXPECT_GT(r.MainCam->GetTransform()->LocalPosition().y, 6.f) << "the camera rises with six cubes";

  const glm::vec3 before = Position();
  StartRunning();
  // StartRunning steps one frame, so this is the movement of a single frame: 10 x 0.02 = 0.2 along
  // x. A blend out of the old direction would show up as a share along z.
  const glm::vec3 step = Position() - before;
  EXPECT_NEAR(step.x, 10.f * kFrame, 1e-4f) << "along +x at once, without a turn blend";
  EXPECT_NEAR(step.z, 0.f, 1e-3f);
  EXPECT_EQ(EventCount(EventID::ChangeUI), 1) << "a new runner posts it again";
  Seconds(1.f);
  EXPECT_EQ(CubeCount(), 6);
  // One second at 10 units a second adds about 10; the 9 leaves some slack.
  EXPECT_GT(r.distanceTravelled, distance + 9.f) << "the distance goes on from the flag";
  for (engine::GameObject* c : Cubes())
    EXPECT_NEAR(c->GetTransform()->Position().z, Position().z, 0.05f) << "the stack came along";
}

// The revival restores the runner while the game may still stand paused: the rig and the
// trail come back after a tenth of a second of real time.
TEST_F(OutcomeTest, ARestoreAfterALeftTurnBringsTheCameraAndTrailBackInRealTime) {
  // The saved state is written by hand, so this test needs no earlier run or flag. It has to be in
  // place before MakeRunner.
  GamePlayController& g = Controller();
  g.loadFromCheckPoint = true;
  g.playerPos = {2.f, 0.5f, 4.f};
  g.playerScale = glm::vec3(1.f);
  g.sttRun = -1.f;
  g.turn = -1.f;
  Floor();
  PlayerMoverment& r = MakeRunner();
  engine::Transform* rig = r.CameraParent->GetTransform();
  EXPECT_EQ(rig->Parent(), r.GetTransform()) << "a restored runner keeps its rig at first";
  // Stopped only after MakeRunner, so the start step still ran at normal speed. From here scaled
  // time stands still, and a delay counted in it would not end.
  engine::Time::SetTimeScale(0.f);
  r.LoadCheckPoint();
  EXPECT_EQ(r.sttRun, -1.f);
  EXPECT_EQ(r.turn, -1);
  EXPECT_EQ(r.angle, -90.f);
  Seconds(0.08f);
  EXPECT_FALSE(r.Trail->ActiveSelf());
  // Four frames gave 0.08 s with the trail still hidden; two more give 0.12 s and pass the tenth.
  Seconds(0.04f);
  EXPECT_TRUE(r.Trail->ActiveSelf());
  EXPECT_EQ(rig->Parent(), r.GetTransform()->Parent());
  // The saved x was 2, yet the rig stands at x = 0; y and z come from the saved position.
  EXPECT_EQ(rig->Position(), glm::vec3(0.f, 0.5f, 4.f)) << "on the centre line x = 0";
  // The time scale is set globally, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1.f);
}

TEST_F(OutcomeTest, TheShootBallTutorialIsAskedForSevenTenthsAfterTheFirstInputOnLevelThree) {
  struct Case {
    int levelUI;
    int done;
    bool asked;
  };
  for (const Case& c : {Case{3, 0, true}, Case{3, 1, false}, Case{2, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.levelUI) + " done " + std::to_string(c.done));
    // Saved values carry over from row to row, so both keys are written each time, before the
    // runner is made.
    engine::Prefs::SetInt(KeySave::CurrentLevelUI, c.levelUI);
    engine::Prefs::SetInt(KeySave::IsTutShootBall, c.done);
    Ground(0.f, 20.f, 60.f);
    MakeRunner();
    const int before = EventCount(EventID::ShowTutShootBall);
    StartRunning();
    // The two waits bracket the delay: with the starting frame counted, 34 frames are 0.68 s and
    // 37 frames are 0.74 s, on either side of 0.7.
    Seconds(0.66f);
    EXPECT_EQ(EventCount(EventID::ShowTutShootBall), before);
    Seconds(0.06f);
    EXPECT_EQ(EventCount(EventID::ShowTutShootBall), before + (c.asked ? 1 : 0));
    // A second, stronger input held for longer than the delay must not start another request.
    Steer(1.f);
    Seconds(1.f);
    EXPECT_EQ(EventCount(EventID::ShowTutShootBall), before + (c.asked ? 1 : 0)) << "once";
    Steer(0.f);
    NewMap();
  }
}

TEST_F(OutcomeTest, TheAddCubeTutorialIsAskedForOnceOnMapTwoWhileNotDone) {
  struct Case {
    int level;
    int done;
    int asked;
  };
  for (const Case& c : {Case{2, 0, 1}, Case{2, 1, 0}, Case{3, 0, 0}}) {
    // This request depends on CurrentLevel, whereas the shoot ball one above depends on
    // CurrentLevelUI.
    engine::Prefs::SetInt(KeySave::CurrentLevel, c.level);
    engine::Prefs::SetInt(KeySave::IsTutAddCube, c.done);
    PlayerMoverment& r = MakeRunner();
    const int before = EventCount(EventID::ShowTutAddcube);
    r.CallShowTutAddCube();
    // The repeated call makes the first row prove the limit: two calls, one post.
    r.CallShowTutAddCube();
    EXPECT_EQ(EventCount(EventID::ShowTutAddcube), before + c.asked) << c.level << " " << c.done;
    NewMap();
  }
}

TEST_F(OutcomeTest, TheRunnerHearsItsThreeEventsAndRemovesTheirListenersWhenDestroyed) {
  using stackrunner::EventDispatcherExtension;
  Floor();
  PlayerMoverment& r = MakeRunner();
  int others = 0;
  // A listener of the test's own beside the runner's. It counts posts now and shows at the end
  // whether the event still has listeners.
  EventDispatcherExtension::RegisterListener(
      nullptr, EventID::AddCube, [&others](engine::Component*, const std::any&) { ++others; });
  EventDispatcherExtension::PostEvent(nullptr, EventID::AddCube);
  EXPECT_EQ(CubeCount(), 1);
  EXPECT_EQ(others, 1);
  // SetSkin dresses the runner in the skin it names.
  engine::GameObject* plain = engine::GameObject::Create("Skin0", r.human->GetTransform());
  engine::GameObject* hat = engine::GameObject::Create("Skin1", r.human->GetTransform());
  // The three lists are parallel and indexed by the skin number, so each gets two entries and the
  // posted 1 picks the hat.
  r.SkinObject = {plain, hat};
  r.skinMaterial = {nullptr, nullptr};
  r.skinColorTrail = {{0, 0, 0, 255}, {0, 0, 0, 255}};
  EventDispatcherExtension::PostEvent(nullptr, EventID::SetSkin, std::any(1));
  EXPECT_FALSE(plain->ActiveSelf());
  EXPECT_TRUE(hat->ActiveSelf());
  // ShootBall fires a ball (the one of the track fixtures).
  engine::Resources::SetContentRoot(STACKRUNNER_FIXTURES_DIR "/track");
  EventDispatcherExtension::PostEvent(nullptr, EventID::ShootBall);
  EXPECT_TRUE(r.ball.IsLive());
  engine::Resources::SetContentRoot(STACKRUNNER_FIXTURES_DIR "/runner");
  {
    engine::LogCapture log;
    EventDispatcherExtension::PostEvent(nullptr, EventID::SetSkin, std::any(std::string("red")));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Remove listener at SetSkin"), 1)
        << "a parameter that is not an integer drops that listener";
  }
  // The frame stepped inside completes the destruction, so the listeners are gone before the next
  // post.
  NewMap();
  EventDispatcherExtension::PostEvent(nullptr, EventID::AddCube);
  // The removal clears the event as a whole, the test's own listener included; had that one
  // stayed, the count would now be 2.
  EXPECT_EQ(others, 1) << "every AddCube listener went with the runner";
  EXPECT_EQ(stackrunner::EventDispatcher::Instance()->ListenerCount(), 8)
      << "only the journal's eight events are left";
}

}  // namespace
}  // namespace runner_test
