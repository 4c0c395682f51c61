// Trigger events as the game sees them: enter, stay and exit sequences, exits when a side
// leaves, delivery to bodies of compound colliders, order, and safety of handlers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::Collider;
using engine::Engine;
using engine::GameObject;
using physics_test::Body;
using physics_test::Box;
using physics_test::kStep;
using physics_test::TriggerJournal;
using Journal = std::vector<std::string>;

namespace {

// Runs a callback from OnTriggerEnter.
class OnEnter : public engine::Component {
 public:
  explicit OnEnter(std::function<void(Collider&)> fn) : fn_(std::move(fn)) {}
  void OnTriggerEnter(Collider& other) override { fn_(other); }

 private:
  std::function<void(Collider&)> fn_;
};

// A zone (static trigger) and a mover (kinematic solid box) placed on the x axis.
struct ZoneAndMover {
  engine::BoxCollider* zone;
  engine::BoxCollider* mover;
};

ZoneAndMover MakeZoneAndMover(Journal& j, float moverX) {
  ZoneAndMover s;
  s.zone = Box("zone", {0.f, 0.f, 0.f}, glm::vec3(1.f), /*trigger=*/true);
  s.zone->GetGameObject()->AddComponent<TriggerJournal>(j, "zone");
  s.mover = Box("mover", {moverX, 0.f, 0.f});
  Body(s.mover, /*kinematic=*/true);
  s.mover->GetGameObject()->AddComponent<TriggerJournal>(j, "mover");
  return s;
}

TEST(TriggerTracker, EnterOnFirstOverlapStayOnLaterStepsExitWhenApart) {
  Journal j;
  Engine e;
  ZoneAndMover s = MakeZoneAndMover(j, -2.f);
  // Mover x per step; boxes 1 wide meet when |x| < 1 (touching faces do not count).
  const std::vector<std::pair<float, Journal>> steps = {
      {-1.5f, {}},
      {-1.0f, {}},
      {-0.5f, {"zone.Enter(mover)", "mover.Enter(zone)"}},
      {0.0f, {"zone.Stay(mover)", "mover.Stay(zone)"}},
      {0.5f, {"zone.Stay(mover)", "mover.Stay(zone)"}},
      {1.0f, {"zone.Exit(mover)", "mover.Exit(zone)"}},
      {1.5f, {}},
  };
  for (const auto& [x, expected] : steps) {
    j.clear();
    s.mover->GetTransform()->SetPosition({x, 0.f, 0.f});
    e.Step(kStep);
    EXPECT_EQ(j, expected) << "mover at x = " << x;
  }
}

TEST(TriggerTracker, EveryFixedStepOfAFrameGetsItsStay) {
  Journal j;
  Engine e;
  MakeZoneAndMover(j, 0.f);
  e.Step(kStep);
  j.clear();
  e.Step(3 * kStep);  // three fixed steps in one frame
  EXPECT_EQ(j, (Journal{"zone.Stay(mover)", "mover.Stay(zone)", "zone.Stay(mover)",
                        "mover.Stay(zone)", "zone.Stay(mover)", "mover.Stay(zone)"}));
}

// How a touching pair ends when one side goes away: the exit goes out at once (while both
// colliders exist) to every side still live, and nothing follows.
TEST(TriggerTracker, LeavingSideEndsThePairWithAnExitToTheLiveSide) {
  struct Case {
    const char* name;
    std::function<void(ZoneAndMover&)> leave;
    Journal expected;  // from the call on: a destruction waits for the end of the frame,
                       // after that frame's stays, which an object being destroyed no
                       // longer hears
    bool atOnce;       // delivered inside the call
  };
  const std::vector<Case> cases = {
      {"destroy zone",
       [](ZoneAndMover& s) { engine::Object::Destroy(s.zone->GetGameObject()); },
       {"mover.Stay(zone)", "mover.Exit(zone)"},
       false},
      {"destroy mover",
       [](ZoneAndMover& s) { engine::Object::Destroy(s.mover->GetGameObject()); },
       {"zone.Stay(mover)", "zone.Exit(mover)"},
       false},
      {"deactivate zone",
       [](ZoneAndMover& s) { s.zone->GetGameObject()->SetActive(false); },
       {"mover.Exit(zone)"},
       true},
      {"deactivate mover",
       [](ZoneAndMover& s) { s.mover->GetGameObject()->SetActive(false); },
       {"zone.Exit(mover)"},
       true},
      {"disable mover's collider",
       [](ZoneAndMover& s) { s.mover->SetEnabled(false); },
       {"zone.Exit(mover)", "mover.Exit(zone)"},
       true},
      {"destroy mover's collider only",
       [](ZoneAndMover& s) { engine::Object::Destroy(s.mover); },
       {"zone.Stay(mover)", "mover.Stay(zone)", "zone.Exit(mover)", "mover.Exit(zone)"},
       false},
  };
  for (const Case& c : cases) {
    Journal j;
    Engine e;
    ZoneAndMover s = MakeZoneAndMover(j, 0.f);
    e.Step(kStep);
    e.Step(kStep);
    ASSERT_EQ(j.size(), 4u) << c.name;  // enter and stay on both sides
    j.clear();
    c.leave(s);
    if (c.atOnce) {
      EXPECT_EQ(j, c.expected) << c.name << ": inside the call";
    }
    for (int i = 0; i < 3; ++i) e.Step(kStep);
    EXPECT_EQ(j, c.expected) << c.name;
    EXPECT_EQ(e.GetSystem<engine::PhysicsWorld>()->TouchingTriggerCount(), 0) << c.name;
  }
}

TEST(TriggerTracker, ComingBackAfterDeactivationEntersAgain) {
  Journal j;
  Engine e;
  ZoneAndMover s = MakeZoneAndMover(j, 0.f);
  e.Step(kStep);
  s.zone->GetGameObject()->SetActive(false);
  e.Step(kStep);
  j.clear();
  s.zone->GetGameObject()->SetActive(true);
  e.Step(kStep);
  EXPECT_EQ(j, (Journal{"zone.Enter(mover)", "mover.Enter(zone)"}));
}

// A collider on a child of a body reports to the body's object too; a collider with a body
// of its own (a cube on the runner) does not; colliders of one body never meet.
TEST(TriggerTracker, ChildColliderReportsToItsBodyObject) {
  Journal j;
  Engine e;
  Box("coin", {0.f, 0.f, 0.f}, glm::vec3(1.f), true)
      ->GetGameObject()
      ->AddComponent<TriggerJournal>(j, "coin");
  engine::BoxCollider* runner = Box("runner", {0.f, 0.2f, 0.f}, glm::vec3(1.f));
  Body(runner, true);
  runner->GetGameObject()->AddComponent<TriggerJournal>(j, "runner");
  engine::BoxCollider* volume =
      Box("volume", {0.f, 0.f, 0.f}, glm::vec3(2.f), true, runner->GetTransform());
  volume->GetGameObject()->AddComponent<TriggerJournal>(j, "volume");
  engine::BoxCollider* cube =
      Box("cube", {0.f, -0.2f, 0.f}, glm::vec3(1.f), false, runner->GetTransform());
  Body(cube, true);
  cube->GetGameObject()->AddComponent<TriggerJournal>(j, "cube");
  e.Step(kStep);
  // Pairs by creation ids: coin-runner, coin-volume, coin-cube, volume-cube.
  EXPECT_EQ(j, (Journal{"coin.Enter(runner)", "runner.Enter(coin)",  //
                        "coin.Enter(volume)", "volume.Enter(coin)", "runner.Enter(coin)",
                        "coin.Enter(cube)", "cube.Enter(coin)",  //
                        "volume.Enter(cube)", "runner.Enter(cube)", "cube.Enter(volume)"}));
}

TEST(TriggerTracker, EachStepSendsEntersThenStaysThenExitsInCreationOrder) {
  Journal j;
  Engine e;
  // Zones 1 wide at x = 4, 0, 2, created in that order (C, A, B).
  Box("C", {4.f, 0.f, 0.f}, glm::vec3(1.f), true);
  Box("A", {0.f, 0.f, 0.f}, glm::vec3(1.f), true);
  Box("B", {2.f, 0.f, 0.f}, glm::vec3(1.f), true);
  engine::BoxCollider* mover = Box("mover", {0.9f, 0.f, 0.f}, {2.5f, 1.f, 1.f});
  Body(mover, true);
  mover->GetGameObject()->AddComponent<TriggerJournal>(j, "m");
  e.Step(kStep);  // covers A and B
  EXPECT_EQ(j, (Journal{"m.Enter(A)", "m.Enter(B)"}));
  j.clear();
  mover->GetTransform()->SetPosition({2.9f, 0.f, 0.f});  // covers B and C
  e.Step(kStep);
  EXPECT_EQ(j, (Journal{"m.Enter(C)", "m.Stay(B)", "m.Exit(A)"}));
}

TEST(TriggerTracker, HandlerDeactivatingTheOtherSideEndsItsPairsCleanly) {
  Journal j;
  Engine e;
  engine::BoxCollider* zone1 = Box("zone1", {0.f, 0.f, 0.f}, glm::vec3(1.f), true);
  zone1->GetGameObject()->AddComponent<TriggerJournal>(j, "zone1");
  Box("zone2", {0.f, 0.f, 0.f}, glm::vec3(1.f), true)
      ->GetGameObject()
      ->AddComponent<TriggerJournal>(j, "zone2");
  engine::BoxCollider* mover = Box("mover", {0.f, 0.f, 0.f});
  Body(mover, true);
  mover->GetGameObject()->AddComponent<TriggerJournal>(j, "mover");
  zone1->GetGameObject()->AddComponent<OnEnter>(
      [](Collider& other) { other.GetGameObject()->SetActive(false); });
  e.Step(kStep);
  // zone1 hears the enter and then, from its own handler, the exit; the mover is inactive
  // before its turn; zone2's pair ended before its enter went out, so it hears nothing.
  EXPECT_EQ(j, (Journal{"zone1.Enter(mover)", "zone1.Exit(mover)"}));
  e.Step(kStep);
  EXPECT_EQ(j.size(), 2u);
}

TEST(TriggerTracker, SideThatMissedTheEnterMissesTheExitToo) {
  Journal j;
  Engine e;
  // The ball is older, so it hears the enter first, and switches its collider off (as a ball
  // does after a hit) before the box hears it.
  engine::BoxCollider* ball = Box("ball", {0.f, 0.f, 0.f}, glm::vec3(1.f), true);
  Body(ball, true);
  ball->GetGameObject()->AddComponent<TriggerJournal>(j, "ball");
  ball->GetGameObject()->AddComponent<OnEnter>([ball](Collider&) { ball->SetEnabled(false); });
  Box("box", {0.f, 0.f, 0.f})->GetGameObject()->AddComponent<TriggerJournal>(j, "box");
  e.Step(kStep);
  e.Step(kStep);
  EXPECT_EQ(j, (Journal{"ball.Enter(box)", "ball.Exit(box)"}));
}

TEST(TriggerTracker, HandlerDestroyingWhatItTouchedGetsOneExitAtTheEndOfTheFrame) {
  Journal j;
  Engine e;
  Box("coin", {0.f, 0.f, 0.f}, glm::vec3(1.f), true)
      ->GetGameObject()
      ->AddComponent<TriggerJournal>(j, "coin");
  engine::BoxCollider* player = Box("player", {0.f, 0.f, 0.f}, glm::vec3(1.f), true);
  Body(player, true);
  player->GetGameObject()->AddComponent<OnEnter>([](Collider& other) {
    engine::Object::Destroy(other.GetGameObject());
    other.GetGameObject()->SetLayer(5);  // changing what is touched is allowed too
  });
  player->GetGameObject()->AddComponent<TriggerJournal>(j, "player");
  e.Step(kStep);
  EXPECT_EQ(j, (Journal{"coin.Enter(player)", "player.Enter(coin)", "player.Exit(coin)"}));
  e.Step(kStep);
  EXPECT_EQ(j.size(), 3u);
}

TEST(TriggerTracker, IgnoredLayersDoNotMeetAndALayerChangeEndsAPair) {
  Journal j;
  Engine e;
  ZoneAndMover s = MakeZoneAndMover(j, 0.f);
  engine::Physics::IgnoreLayerCollision(0, 8);
  e.Step(kStep);
  ASSERT_EQ(j.size(), 2u);  // both on layer 0: they meet
  j.clear();
  s.mover->GetGameObject()->SetLayer(8);
  e.Step(kStep);
  EXPECT_EQ(j, (Journal{"zone.Exit(mover)", "mover.Exit(zone)"}));
  j.clear();
  e.Step(kStep);
  EXPECT_TRUE(j.empty());
  engine::Physics::IgnoreLayerCollision(0, 8, false);
  e.Step(kStep);
  EXPECT_EQ(j, (Journal{"zone.Enter(mover)", "mover.Enter(zone)"}));
}

TEST(TriggerTracker, TwoStaticCollidersNeverMeet) {
  Journal j;
  Engine e;
  Box("zone", {0.f, 0.f, 0.f}, glm::vec3(1.f), true)
      ->GetGameObject()
      ->AddComponent<TriggerJournal>(j, "zone");
  Box("ground", {0.f, 0.f, 0.f}, glm::vec3(3.f))
      ->GetGameObject()
      ->AddComponent<TriggerJournal>(j, "ground");
  for (int i = 0; i < 3; ++i) e.Step(kStep);
  EXPECT_TRUE(j.empty());
}

TEST(TriggerTracker, NoStepAndNoEventWhileTimeIsStopped) {
  Journal j;
  Engine e;
  ZoneAndMover s = MakeZoneAndMover(j, 0.f);
  e.Step(kStep);
  j.clear();
  engine::Time::SetTimeScale(0.f);
  s.mover->GetTransform()->SetPosition({5.f, 0.f, 0.f});
  for (int i = 0; i < 10; ++i) e.Step(kStep);
  EXPECT_TRUE(j.empty());
  engine::Time::SetTimeScale(1.f);
  e.Step(kStep);
  EXPECT_EQ(j, (Journal{"zone.Exit(mover)", "mover.Exit(zone)"}));
}

}  // namespace
