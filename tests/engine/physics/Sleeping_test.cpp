// Resting bodies that sleep: they leave the steps while nothing could move them, and wake for
// everything that could, with the same results bit for bit as a world where nobody sleeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::Engine;
using engine::GameObject;
using physics_test::Body;
using physics_test::Box;
using physics_test::kStep;

namespace {

// A cube resting on a floor, another loose cube beside it and a kinematic wall away from
// both; `cause` changes something once the cube has lain still for a while.
struct Scene {
  engine::BoxCollider* floor;
  engine::BoxCollider* cube;
  engine::Rigidbody* body;
  engine::BoxCollider* wall;
  engine::PhysicsWorld* world;
};

struct Cause {
  const char* what;
  void (*apply)(Scene& s, int step);  // called on every step after the rest
  bool wakes = true;                  // the cube wakes, and the run differs from "nothing"
};

struct Played {
  std::vector<std::string> frames;  // every body's place and velocity, each step
  bool sleptBefore = false;
  bool awakeAfter = false;
};

std::string Bits(const void* data, size_t size) {
  return std::string(static_cast<const char*>(data), size);
}

Played Play(const Cause& cause, bool sleeping) {
  Played run;
  Engine e;
  Scene s;
  s.world = engine::PhysicsWorld::Current();
  s.world->SolverSettings().sleeping = sleeping;
  s.floor = Box("floor", {0.f, -0.5f, 0.f}, {8.f, 1.f, 8.f});
  s.cube = Box("cube", {0.f, 0.8f, 0.f});
  s.body = Body(s.cube, false);
  Body(Box("other", {2.5f, 0.6f, 0.f}), false);
  s.wall = Box("wall", {0.f, 0.5f, 3.f}, {4.f, 1.f, 1.f});
  Body(s.wall, true);
  auto record = [&] {
    std::string frame;
    for (const engine::Rigidbody* rb : s.world->Bodies()) {
      const engine::Transform& t = *rb->GetTransform();
      const glm::vec3 p = t.Position();
      const glm::quat q = t.Rotation();
      frame += Bits(&p, sizeof p) + Bits(&q, sizeof q) + Bits(&rb->velocity, sizeof(glm::vec3)) +
               Bits(&rb->angularVelocity, sizeof(glm::vec3));
    }
    run.frames.push_back(frame);
  };
  for (int i = 0; i < 60; ++i) {
    e.Step(kStep);
    record();
  }
  run.sleptBefore = s.body->IsSleeping();
  for (int i = 0; i < 40; ++i) {
    cause.apply(s, i);
    e.Step(kStep);
    record();
    run.awakeAfter = run.awakeAfter || !s.body->IsSleeping();
  }
  return run;
}

}  // namespace

TEST(Sleeping, ARestingBodyWakesForEverythingThatCouldMoveItAndNothingChangesABit) {
  const Cause causes[] = {
      {"nothing", [](Scene&, int) {}, false},
      {"velocity set",
       [](Scene& s, int i) {
         if (i == 0) s.body->velocity = {2.f, 0.f, 0.f};
       }},
      {"force added",
       [](Scene& s, int i) {
         if (i == 0) s.body->AddForce({0.f, 0.f, 300.f});
       }},
      {"torque added",
       [](Scene& s, int i) {
         if (i == 0) s.body->AddTorque({0.f, 50.f, 0.f}, engine::ForceMode::Impulse);
       }},
      {"moved by code",
       [](Scene& s, int i) {
         if (i == 0) s.cube->GetTransform()->SetPosition({0.f, 3.f, 0.f});
       }},
      {"gravity turned off",
       [](Scene& s, int i) {
         if (i == 0) {
           s.body->useGravity = false;
           s.body->velocity = {0.f, 0.f, 0.f};  // the same bits: the flag alone wakes it
           s.body->AddForce({0.f, 1.f, 0.f}, engine::ForceMode::VelocityChange);
         }
       }},
      {"world gravity sideways",
       [](Scene& s, int i) {
         if (i == 0) s.world->SetGravity({20.f, -9.81f, 0.f});
       }},
      {"floor moved away",
       [](Scene& s, int i) {
         if (i == 0) s.floor->GetTransform()->SetPosition({0.f, -0.5f, 40.f});
       }},
      {"floor disabled",
       [](Scene& s, int i) {
         if (i == 0) s.floor->GetGameObject()->SetActive(false);
       }},
      {"floor shrunk",
       [](Scene& s, int i) {
         if (i == 0) s.floor->size = glm::vec3(0.1f);
       }},
      {"layers parted",
       [](Scene& s, int i) {
         if (i == 0) s.world->LayerMatrix().SetIgnore(0, 0, true);
       }},
      {"floor's layer changed",
       [](Scene& s, int i) {
         if (i == 0) {
           s.world->LayerMatrix().SetIgnore(0, 5, true);
           s.floor->GetGameObject()->SetLayer(5);
         }
       }},
      {"a cube dropped on it",
       [](Scene&, int i) {
         if (i == 0) Body(Box("dropped", {0.3f, 3.f, 0.f}), false);
       }},
      {"a kinematic wall pushed into it",
       [](Scene& s, int) {
         s.wall->GetTransform()->Translate({0.f, 0.f, -0.15f});
       }},
  };
  const Played undisturbed = Play(causes[0], true);
  for (const Cause& c : causes) {
    SCOPED_TRACE(c.what);
    const Played awake = Play(c, false);
    const Played asleep = Play(c, true);
    EXPECT_TRUE(asleep.sleptBefore) << "the resting cube fell asleep";
    EXPECT_FALSE(awake.sleptBefore);
    for (size_t i = 0; i < awake.frames.size(); ++i)
      if (asleep.frames[i] != awake.frames[i]) {
        ADD_FAILURE() << "step " << i << " differs";
        break;
      }
    if (c.wakes) {
      EXPECT_TRUE(asleep.awakeAfter) << "it woke";
      EXPECT_NE(asleep.frames, undisturbed.frames) << "the cause changed the run";
    } else {
      EXPECT_FALSE(asleep.awakeAfter) << "nothing woke it";
    }
  }
}

// A cube carried on a moving parent never falls asleep (it would wake at once every step),
// nor does one of a stack (its neighbours are dynamic).
TEST(Sleeping, CarriedAndStackedCubesStayAwake) {
  Engine e;
  physics_test::GroundAlongZ(-10.f, 200.f);
  physics_test::Runner one =
      physics_test::MakeRunner(1, physics_test::CubeBody::FreezeRotation, {-3.f, 0.5f, 0.f});
  physics_test::Runner stack =
      physics_test::MakeRunner(3, physics_test::CubeBody::FreezeRotation, {3.f, 0.5f, 0.f});
  stack.root->GetTransform()->SetPosition({3.f, 0.5f, 0.f});
  for (int i = 0; i < 60; ++i) {
    one.root->GetTransform()->Translate({0.f, 0.f, 0.1f});
    e.Step(kStep);
    for (GameObject* cube : one.cubes)
      ASSERT_FALSE(cube->GetComponent<engine::Rigidbody>()->IsSleeping()) << "step " << i;
    for (GameObject* cube : stack.cubes)
      ASSERT_FALSE(cube->GetComponent<engine::Rigidbody>()->IsSleeping()) << "step " << i;
  }
}
