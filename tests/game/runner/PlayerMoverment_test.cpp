// Runner movement and camera: standing until steered, the first input, heading codes and
// turns, RoundAngle, speed zones, the sideways limit, the distance, the camera rig and its
// transitions.
#include "game/runner/PlayerMoverment.h"

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameManager.h"
#include "tests/game/runner/RunnerTest.h"

namespace runner_test {
namespace {

using MovementTest = RunnerTest;

TEST_F(MovementTest, WithoutInputTheRunnerStandsStillAndPostsNothing) {
  Ground(0.f, 20.f, 60.f);
  PlayerMoverment& r = MakeRunner();
  // Negative, which a travelled distance never is, so any write by the standing runner would show.
  Controller().currentLenght = -5.f;  // a value the runner would overwrite
  const glm::vec3 start = Position();
  Seconds(1.f);
  EXPECT_FALSE(r.run);
  EXPECT_EQ(Position(), start);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(Controller().currentLenght, -5.f);
}

// One frame at full input gives 8 * 0.02 = 0.16 sideways and 10 * 0.02 = 0.2 forward, and only the
// 0.2 enters the distance.
TEST_F(MovementTest, FirstInputMovesSidewaysAndForwardInTheSameFrameAndPostsChangeUIOnce) {
  Ground(0.f, 20.f, 60.f);
  PlayerMoverment& r = MakeRunner();
  const glm::vec3 start = Position();
  Steer(1.f);
  Step();
  EXPECT_TRUE(r.run);
  EXPECT_NEAR(Position().x - start.x, 8.f * kFrame, 1e-5f) << "sidewaysSpeed 8 along +x";
  EXPECT_NEAR(Position().z - start.z, 10.f * kFrame, 1e-5f) << "forwardSpeed 10 along +z";
  EXPECT_NEAR(Controller().currentLenght, 10.f * kFrame, 1e-5f) << "steering is not counted";
  EXPECT_EQ(Events(), std::vector<std::string>{"ChangeUI"});
  // Steering the other way and then letting go must not count as another first input.
  Steer(-1.f);
  Seconds(0.2f);
  Steer(0.f);
  Seconds(0.2f);
  EXPECT_EQ(EventCount(EventID::ChangeUI), 1);
  EXPECT_TRUE(r.isPushChangeUI);
}

TEST_F(MovementTest, PositiveInputSteersToTheRightOfTheHeading) {
  struct Case {
    float sttRun;
    glm::vec3 right;
  };
  const Case cases[] = {{0.f, {1.f, 0.f, 0.f}},  {1.f, {0.f, 0.f, -1.f}},  {-1.f, {0.f, 0.f, 1.f}},
                        {2.f, {-1.f, 0.f, 0.f}}, {-2.f, {-1.f, 0.f, 0.f}}, {5.f, glm::vec3(0.f)}};
  Floor();
  PlayerMoverment& r = MakeRunner();
  // Without forward speed the whole movement of a frame is the steering.
  r.forwardSpeed = 0.f;
  r.currentCenterGroundPoint = 0.f;  // the small moves stay within the limit
  // Half input must give half the sideways speed: 0.5 * 8 * 0.02 = 0.08 per frame.
  Steer(0.5f);
  for (const Case& c : cases) {
    r.sttRun = c.sttRun;
    // True means travel along x, where the sideways limit applies to z. Headings whose right side
    // lies along z need it.
    r.xzAxis = c.right.x == 0.f;
    r.GetTransform()->SetPosition({0.f, 0.5f, 0.f});
    Step();
    EXPECT_NEAR(
        glm::distance(Position(), glm::vec3(0.f, 0.5f, 0.f) + c.right * (0.5f * 8.f * kFrame)), 0.f,
        1e-5f)
        << c.sttRun;
  }
}

TEST_F(MovementTest, InputIsIgnoredWhileTheControlsAreLocked) {
  Ground(0.f, 20.f, 60.f);
  PlayerMoverment& r = MakeRunner();
  // Locked before the first input, so this input must neither start the run nor move the runner
  // sideways.
  r.LockControlOnTurn(true);
  const glm::vec3 start = Position();
  Steer(1.f);
  Seconds(0.5f);
  EXPECT_FALSE(r.run);
  EXPECT_EQ(Position(), start);
  EXPECT_EQ(EventCount(EventID::ChangeUI), 0);
}

TEST_F(MovementTest, TurnsGiveTheNextHeadingCode) {
  struct Case {
    float from;
    bool right;
    float to;
  };
  // A right turn adds 1 and a left turn subtracts 1. Codes 2 and -2 both mean -z, so the count
  // wraps there: right from 2 gives -1 (-x), and left from -2 gives 1 (+x).
  const Case cases[] = {{0.f, true, 1.f},   {1.f, true, 2.f},   {2.f, true, -1.f},
                        {-1.f, true, 0.f},  {0.f, false, -1.f}, {-1.f, false, -2.f},
                        {-2.f, false, 1.f}, {1.f, false, 0.f}};
  PlayerMoverment& r = MakeRunner();
  for (const Case& c : cases) {
    r.sttRun = c.from;
    // A leftover angle, to show that every turn starts counting from 0.
    r.angle = 45.f;
    if (c.right)
      r.TurnRight();
    else
      r.TurnLeft();
    EXPECT_EQ(r.sttRun, c.to) << c.from << (c.right ? " right" : " left");
    EXPECT_EQ(r.turn, c.right ? 1 : -1);
    EXPECT_EQ(r.angle, 0.f);
  }
}

TEST_F(MovementTest, AQuarterTurnTakesAboutSixTenthsOfASecondAndEndsSnappedAtNormalSpeed) {
  struct Case {
    bool right;
    float yaw;
    glm::vec3 heading;
  };
  // The left turn's yaw is expected as 270 because Euler angles are read back from 0 to 360, while
  // the runner's own angle keeps its sign and ends at -90.
  for (const Case& c : {Case{true, 90.f, {1.f, 0.f, 0.f}}, Case{false, 270.f, {-1.f, 0.f, 0.f}}}) {
    SCOPED_TRACE(c.right ? "right" : "left");
    // Frames of 0.016 s turn 2.4 degrees each: the last one overshoots 90 by 1.2 degrees.
    constexpr float dt = 0.016f;
    Floor();
    PlayerMoverment& r = MakeRunner();
    StartRunning();
    r.forwardSpeed = 16.f;  // a speed zone's, reset by the turn
    // The straight after the corner runs along x; its centre is where the blended turn ends
    // (16 units/s for 0.6 s, half of it forward).
    r.xzAxis = true;
    r.currentCenterGroundPoint = Position().z + 16.f * 0.6f * 0.5f;
    if (c.right)
      r.TurnRight();
    else
      r.TurnLeft();
    r.LockControlOnTurn(true);
    int frames = 0;
    // The cap ends the loop after 3.2 s if the lock is never released.
    while (r._lockControl && frames < 200) {
      Step(dt);
      ++frames;
    }
    // At 2.4 degrees a frame, 90 degrees need 37.5 frames, so the turn ends in the 38th, at 0.608
    // s. One frame of tolerance covers this.
    EXPECT_NEAR(frames * dt, 0.6f, dt + 1e-4f);
    EXPECT_EQ(r.angle, c.right ? 90.f : -90.f);
    EXPECT_NEAR(r.GetTransform()->EulerAngles().y, c.yaw, 1e-3f);
    EXPECT_EQ(r.forwardSpeed, r.forwardSpeedNormal * r.SpeedRatio);
    // From now on it runs along the new heading alone.
    const glm::vec3 before = Position();
    Step(dt);
    const glm::vec3 moved = Position() - before;
    // At 10 units/s, not the zone's 16, the frame covers 0.16 units with nothing left of the old
    // heading.
    EXPECT_NEAR(glm::length(moved - c.heading * (10.f * dt)), 0.f, 1e-4f);
    NewMap();
  }
}

TEST_F(MovementTest, DuringATurnTheStepBlendsTheHeadingsAndTheRunnerPivotsAboutTheHolder) {
  struct Case {
    float sttRun;
    int turn;
    float angle;
    glm::vec3 holder;  // local place of the cube holder: the turn's pivot
    glm::vec3 step;    // expected forward step before the pivoting, per unit of distance
  };
  // At 45 degrees the turn is half done, so each heading contributes one half. At -60 it is two
  // thirds done: 2/3 along -x and 1/3 still along +z.
  const float h = 0.5f;
  const Case cases[] = {
      {1.f, 1, 45.f, glm::vec3(0.f), {h, 0.f, h}},   // +z blending into +x
      {1.f, 1, 45.f, {1.f, 0.f, 0.f}, {h, 0.f, h}},  // the same about an offset pivot
      {-1.f, -1, -60.f, glm::vec3(0.f), {-2.f / 3.f, 0.f, 1.f / 3.f}},  // +z into -x
      {2.f, 1, 90.f, glm::vec3(0.f), {0.f, 0.f, -1.f}},                 // turn over: -z alone
      {0.f, 0, 0.f, glm::vec3(0.f), {0.f, 0.f, 1.f}},                   // before any turn
      {1.f, 0, 0.f, glm::vec3(0.f), glm::vec3(0.f)},  // no turn yet, not heading 0: none
  };
  Floor();
  PlayerMoverment& r = MakeRunner();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sttRun) + " turn " + std::to_string(c.turn));
    engine::Transform* t = r.GetTransform();
    t->SetPosition({0.f, 0.5f, 0.f});
    // With no rotation the holder's local offset is also its offset in the world, which the
    // expected position below relies on.
    t->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    r.CubeParent->GetTransform()->SetLocalPosition(c.holder);
    r.sttRun = c.sttRun;
    // The turn's state is written directly, to put the runner at a chosen point of a turn without
    // playing the frames before it.
    r.turn = c.turn;
    r.angle = c.angle;
    r.run = true;
    r._lockControl = true;
    r.forwardSpeed = 10.f;
    Step();
    const glm::vec3 moved = glm::vec3(0.f, 0.5f, 0.f) + c.step * (10.f * kFrame);
    // At 90 or -90 the turn is complete, and with turn 0 none has begun; in both cases the runner
    // only moves forward.
    const bool pivots = (c.turn == 1 && c.angle < 90.f) || (c.turn == -1 && c.angle > -90.f);
    // Turning at 150 degrees per second gives 3 degrees in this frame, so 45 becomes 48 and -60
    // becomes -63.
    const float degrees = pivots ? static_cast<float>(c.turn) * 150.f * kFrame : 0.f;
    const glm::quat spin = glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f));
    // The pivot is the moved runner plus the holder's offset. Rotating the way back from the pivot
    // to the runner gives the runner's new place, and a zero offset leaves it at moved.
    const glm::vec3 expected = moved + c.holder + spin * -c.holder;
    EXPECT_NEAR(glm::distance(Position(), expected), 0.f, 1e-4f);
    EXPECT_NEAR(r.angle, c.angle + degrees, 1e-4f);
  }
}

TEST_F(MovementTest, RoundAngleRoundsToQuarterTurnsWithItsOddBoundaries) {
  struct Case {
    float in;
    float out;
  };
  // The ranges leave out their borders: exactly 45, 135, 225 and 315 belong to neither neighbour
  // and give 0, as do negative angles and those above 360. So 134.9 gives 90 and 136 gives 180,
  // but 135 gives 0.
  const Case cases[] = {{0.f, 0.f},     {44.9f, 0.f},   {45.f, 0.f},    {46.f, 90.f},
                        {89.7f, 90.f},  {134.9f, 90.f}, {135.f, 0.f},   {136.f, 180.f},
                        {200.f, 180.f}, {225.f, 0.f},   {271.f, 270.f}, {300.f, 270.f},
                        {315.f, 0.f},   {359.f, 0.f},   {-10.f, 0.f},   {400.f, 0.f}};
  for (const Case& c : cases) EXPECT_EQ(PlayerMoverment::RoundAngle(c.in), c.out) << c.in;
}

TEST_F(MovementTest, ChangeSpeedComparesExactlyAsEachZoneSays) {
  struct Case {
    float ratio;
    float speed;
    int zone;
    float expected;
  };
  // normal 10, zones 12, 14, 16 (the template's).
  const Case cases[] = {{1.f, 10.f, 0, 12.f},   {1.f, 10.001f, 0, 10.001f}, {1.f, 9.f, 0, 9.f},
                        {0.8f, 8.f, 0, 12.f},   {1.f, 10.f, 1, 14.f},       {1.f, 9.f, 1, 14.f},
                        {1.f, 10.5f, 1, 10.5f}, {1.f, 14.f, 2, 16.f},       {1.f, 12.f, 2, 16.f},
                        {1.f, 14.5f, 2, 14.5f}, {1.f, 10.f, 3, 10.f},       {1.f, 10.f, -1, 10.f}};
  PlayerMoverment& r = MakeRunner();
  for (const Case& c : cases) {
    r.SpeedRatio = c.ratio;
    r.forwardSpeed = c.speed;
    r.ChangeSpeed(c.zone);
    EXPECT_EQ(r.forwardSpeed, c.expected) << "speed " << c.speed << ", zone " << c.zone;
  }
}

TEST_F(MovementTest, SidewaysLimitPutsTheRunnerBackWithinTwoOfTheCentreLine) {
  struct Case {
    bool alongX;
    float offset;  // across the travel
    float kept;
  };
  // With the centre line at 3 the allowed band is 1 to 5: 5.4 comes back to 5, 0.5 to 1, and
  // values inside stay untouched.
  const Case cases[] = {{false, 5.4f, 5.f}, {false, 0.5f, 1.f}, {false, 4.f, 4.f},
                        {true, 5.4f, 5.f},  {true, 0.5f, 1.f},  {true, 2.2f, 2.2f}};
  Floor();
  PlayerMoverment& r = MakeRunner();
  for (const Case& c : cases) {
    r.xzAxis = c.alongX;
    r.currentCenterGroundPoint = 3.f;
    r.run = true;
    // Without forward speed or steering, the limit alone can change the position.
    r.forwardSpeed = 0.f;
    r.GetTransform()->SetPosition(c.alongX ? glm::vec3(0.f, 0.5f, c.offset)
                                           : glm::vec3(c.offset, 0.5f, 0.f));
    Step();
    EXPECT_FLOAT_EQ(c.alongX ? Position().z : Position().x, c.kept)
        << (c.alongX ? "along x, z " : "along z, x ") << c.offset;
  }
}

TEST_F(MovementTest, DistanceCountsTravelAndHeightInThePlaneOfTravelButNotSteering) {
  for (bool alongX : {false, true}) {
    SCOPED_TRACE(alongX ? "along x" : "along z");
    Floor();
    PlayerMoverment& r = MakeRunner();
    // The state after a finished right turn, so the runner heads along x with no blending left.
    if (alongX) {
      r.sttRun = 1.f;
      r.turn = 1;
      r.angle = 90.f;
      r.xzAxis = true;
    }
    Steer(1.f);  // full steering, clamped at 2 from the centre line
    Seconds(0.5f);
    // Half a second at 10 units/s gives 5, although the runner also moved 2 to the side.
    EXPECT_NEAR(r.distanceTravelled, 5.f, 1e-3f);
    // A climb of 3 counts, with the frame's run, as one straight distance.
    r.GetTransform()->SetPosition(Position() + glm::vec3(0.f, 3.f, 0.f));
    Step();
    // Rise and run form one diagonal: the square root of 3² + 0.2² is about 3.007, where adding
    // them up would give 3.2.
    EXPECT_NEAR(r.distanceTravelled, 5.f + std::hypot(3.f, 10.f * kFrame), 1e-3f);
    EXPECT_EQ(Controller().currentLenght, r.distanceTravelled);
    Steer(0.f);
    NewMap();
  }
}

TEST_F(MovementTest, WhilePausedTheRunnerDoesNotMove) {
  Ground(0.f, 20.f, 60.f);
  MakeRunner();
  StartRunning();
  // Stopped only after the run has begun, so it is the time scale that holds the runner and not
  // missing input.
  engine::Time::SetTimeScale(0.f);
  const glm::vec3 at = Position();
  Steer(1.f);
  Seconds(0.5f);
  EXPECT_EQ(Position(), at);
  engine::Time::SetTimeScale(1.f);
}

TEST_F(MovementTest, TheCameraRigIsASiblingThatFollowsOnTheCentreLineAndStaysAfterStop) {
  Ground(0.f, 20.f, 60.f);
  PlayerMoverment& r = MakeRunner();
  engine::Transform* rig = r.CameraParent->GetTransform();
  // As a sibling the rig does not inherit the runner's rotation or sideways movement; it has to be
  // moved along each frame.
  EXPECT_EQ(rig->Parent(), r.GetTransform()->Parent()) << "SetCam at creation";
  EXPECT_EQ(rig->LocalScale(), r.GetTransform()->LocalScale());
  const glm::vec3 standing = rig->Position();
  Step();
  EXPECT_EQ(rig->Position(), standing) << "no following before the run";
  Steer(1.f);
  Seconds(0.2f);
  // In 0.2 s the runner steers 8 * 0.2 = 1.6 to the side, enough to tell its x from the centre
  // line's.
  EXPECT_GT(Position().x, 1.f);
  EXPECT_EQ(rig->Position(), glm::vec3(0.f, Position().y, Position().z)) << "x on the centre";
  r.Stop();
  EXPECT_EQ(r._rigidbody->constraints, engine::RigidbodyConstraints::FreezeAll);
  const glm::vec3 stopped = rig->Position();
  const glm::vec3 runnerAt = Position();
  // Full steering is still applied here, so these frames also show that input cannot restart a
  // stopped runner.
  Seconds(0.3f);
  EXPECT_FALSE(r.run);
  EXPECT_EQ(Position(), runnerAt);
  EXPECT_EQ(rig->Position(), stopped);
}

TEST_F(MovementTest, CameraTransitionsAimAtTheStackAndLandAfterTwentySeconds) {
  struct Case {
    float cubes;
    float heightFactor;
    float depthFactor;
  };
  // maxCubeNum 10; a single cube counts as none.
  const Case cases[] = {{0.f, 1.f, 1.f}, {1.f, 1.f, 1.f}, {5.f, 2.55f, 1.7f}, {10.f, 4.1f, 2.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cubes);
    PlayerMoverment& r = MakeRunner();
    engine::Transform* cam = r.MainCam->GetTransform();
    cam->SetLocalPosition({0.5f, 9.f, -11.f});  // somewhere else, to be brought back
    // The resting place was stored before the camera was moved, so targets are computed from it
    // and not from where the camera is now.
    const glm::vec3 base = r.AsisCam;
    ASSERT_EQ(base, glm::vec3(0.f, 6.f, -8.f));
    const float height = base.y * c.heightFactor;
    const float depth = base.z * c.depthFactor;
    r.ConfigCamera(c.cubes);
    Seconds(0.5f, 0.1f);
    const float y = cam->LocalPosition().y;
    // The product is positive when the camera moved towards the target, whether up from 9 or down
    // to 6. The last condition demands that it has not arrived yet.
    EXPECT_TRUE(y != 9.f && (y - 9.f) * (height - 9.f) > 0.f &&
                std::abs(y - 9.f) < std::abs(height - 9.f))
        << "on its way: " << y;
    Seconds(20.f, 0.1f);
    EXPECT_NEAR(cam->LocalPosition().y, height, 1e-5f);
    EXPECT_NEAR(cam->LocalPosition().z, depth, 1e-5f);
    // Only height and depth are animated; x keeps the value it was given.
    EXPECT_EQ(cam->LocalPosition().x, 0.5f);
    NewMap();
  }
}

TEST_F(MovementTest, AfterTheFinishLineTheCameraHoldsStill) {
  PlayerMoverment& r = MakeRunner();
  r.finish = true;
  engine::Transform* cam = r.MainCam->GetTransform();
  const glm::vec3 at = cam->LocalPosition();
  // A full stack asks for the largest move. In the test above half a second is enough to see the
  // camera move, so one second without any shows that the request was dropped.
  r.ConfigCamera(10.f);
  Seconds(1.f);
  EXPECT_EQ(cam->LocalPosition(), at);
}

TEST_F(MovementTest, OnADeviceThatIsNotCapableTheFarClipComesFromTheGameManager) {
  auto* manager =
      engine::GameObject::Create("GameManager")->AddComponent<stackrunner::GameManager>();
  manager->SetEnabled(false);  // its start step would load scenes
  manager->DeviceQuality = false;
  manager->CameraFarLow = 55.f;
  // Made after the manager is configured, because the far clip is taken over while the runner is
  // set up and is checked here without a further step.
  PlayerMoverment& r = MakeRunner();
  EXPECT_EQ(r.MainCam->GetComponent<engine::Camera>()->farClipPlane, 55.f);
}

}  // namespace
}  // namespace runner_test
