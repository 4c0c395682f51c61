// Boxes free to turn, as a box knocked out of a wall is: dropped turned and spinning they come
// to rest lying flat on a face, half a unit up; on an edge they tip onto a face; turned boxes
// stack; thrown hard and spinning they go through nothing; spheres roll off a turned box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::Engine;
using engine::GameObject;
using physics_test::Body;
using physics_test::Box;
using physics_test::kStep;

namespace {

// How near to the vertical the most upright of a box's own axes is (1: lying flat on a face).
float Flatness(const engine::Transform& t) {
  const glm::mat3 r = glm::mat3_cast(t.Rotation());
  return std::max({std::abs(r[0].y), std::abs(r[1].y), std::abs(r[2].y)});
}

// The lowest point of a unit cube placed by `t`.
float LowestPoint(const engine::Transform& t) {
  const glm::mat3 r = glm::mat3_cast(t.Rotation());
  return t.Position().y - 0.5f * (std::abs(r[0].y) + std::abs(r[1].y) + std::abs(r[2].y));
}

const float kFlat = std::cos(glm::radians(1.f));

// A loose unit cube at `position`, turned by Euler `degrees`, spinning at `spin` radians/s.
engine::Rigidbody* LooseCube(const std::string& name, const glm::vec3& position,
                             const glm::vec3& degrees, const glm::vec3& spin = glm::vec3(0.f)) {
  engine::BoxCollider* cube = Box(name, position);
  cube->GetTransform()->SetEulerAngles(degrees);
  engine::Rigidbody* body = Body(cube, false);
  body->angularVelocity = spin;
  return body;
}

void RunFor(Engine& e, float seconds) {
  for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) e.Step(kStep);
}

TEST(TumblingBoxes, ATurnedSpinningCubeDroppedOnTheFloorRestsFlatHalfAUnitUp) {
  struct Drop {
    glm::vec3 degrees;
    glm::vec3 spin;
    float height;
  };
  // Turns and spins as the side-by-side benchmark's loose cubes, and a few plain ones.
  const Drop drops[] = {
      {{20.f, 35.f, 10.f}, {1.f, -2.f, 0.f}, 1.5f}, {{41.f, 68.f, 49.f}, {1.6f, -2.f, 1.5f}, 1.8f},
      {{90.f, 0.f, 45.f}, {0.f, 0.f, 0.f}, 1.f},    {{0.f, 0.f, 10.f}, {0.f, 0.f, 0.f}, 0.7f},
      {{35.26f, 45.f, 0.f}, {0.f, 3.f, 0.f}, 2.6f}, {{0.f, 30.f, 0.f}, {0.f, 0.f, 6.f}, 1.2f},
  };
  for (const Drop& drop : drops) {
    SCOPED_TRACE("turned " + std::to_string(drop.degrees.x) + ", " +
                 std::to_string(drop.degrees.y) + ", " + std::to_string(drop.degrees.z));
    Engine e;
    Box("floor", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
    engine::Rigidbody* body = LooseCube("cube", {0.f, drop.height, 0.f}, drop.degrees, drop.spin);
    const engine::Transform& t = *body->GetTransform();
    float lowest = 1e9f;
    for (int i = 0; i < 200; ++i) {
      e.Step(kStep);
      lowest = std::min(lowest, LowestPoint(t));
    }
    EXPECT_NEAR(t.Position().y, 0.5f, 0.005f) << "resting on a face";
    EXPECT_GT(Flatness(t), kFlat) << "lying flat";
    EXPECT_GT(lowest, -0.02f) << "never sunk into the floor";
    EXPECT_EQ(body->velocity, glm::vec3(0.f));
    EXPECT_EQ(body->angularVelocity, glm::vec3(0.f));
    const glm::vec3 rested = t.Position();
    RunFor(e, 1.f);
    EXPECT_EQ(t.Position(), rested) << "and stays";
  }
}

TEST(TumblingBoxes, ACubeOnAnEdgeTipsOntoTheFaceItLeansTo) {
  // Resting on its lower edge, turned about z: it falls back (under 45 degrees) or over.
  for (float degrees : {20.f, 35.f, 55.f, 70.f}) {
    SCOPED_TRACE(std::to_string(degrees) + " degrees");
    Engine e;
    Box("floor", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
    const float a = glm::radians(degrees);
    engine::Rigidbody* body =
        LooseCube("cube", {0.f, 0.5f * (std::cos(a) + std::sin(a)), 0.f}, {0.f, 0.f, degrees});
    RunFor(e, 3.f);
    const engine::Transform& t = *body->GetTransform();
    EXPECT_NEAR(t.Position().y, 0.5f, 0.005f);
    EXPECT_GT(Flatness(t), kFlat);
    // Its own x axis ends along the world x (fell back) or straight up (fell over).
    const glm::vec3 x = glm::mat3_cast(t.Rotation())[0];
    if (degrees < 45.f)
      EXPECT_GT(std::abs(x.x), kFlat) << "fell back onto its face";
    else
      EXPECT_GT(std::abs(x.y), kFlat) << "fell over onto the next face";
    // It turned about the edge it stood on, which stays about where it was.
    EXPECT_LT(std::abs(t.Position().x), 0.75f);
  }
}

TEST(TumblingBoxes, TurnedBoxesStackOnEachOtherAndStayPut) {
  // Three cubes, each turned against the one below about the vertical, placed touching;
  // then the same dropped with gaps of 0.3.
  for (float gap : {0.f, 0.3f}) {
    SCOPED_TRACE("gap " + std::to_string(gap));
    Engine e;
    Box("floor", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
    const float yaw[3] = {0.f, 30.f, 65.f};
    engine::Rigidbody* cubes[3];
    for (int i = 0; i < 3; ++i)
      cubes[i] =
          LooseCube("cube" + std::to_string(i),
                    {0.f, 0.5f + static_cast<float>(i) * (1.f + gap), 0.f}, {0.f, yaw[i], 0.f});
    RunFor(e, 4.f);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("cube " + std::to_string(i));
      const engine::Transform& t = *cubes[i]->GetTransform();
      EXPECT_NEAR(t.Position().y, 0.5f + static_cast<float>(i), 0.01f);
      EXPECT_LT(std::hypot(t.Position().x, t.Position().z), 0.02f) << "in its column";
      EXPECT_GT(Flatness(t), kFlat);
      // Within a degree of its first turn (|q1 . q2| is the cosine of half the angle between).
      EXPECT_GT(std::abs(glm::dot(t.Rotation(), engine::EulerToQuat({0.f, yaw[i], 0.f}))),
                std::cos(glm::radians(0.5f)))
          << "keeps its turn";
    }
  }
}

TEST(TumblingBoxes, ATiltedCubeDroppedOnALooseSlabRestsFlatOnIt) {
  Engine e;
  Box("floor", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
  engine::BoxCollider* slab = Box("slab", {0.f, 0.25f, 0.f}, {3.f, 0.5f, 3.f});
  engine::Rigidbody* slabBody = Body(slab, false);
  engine::Rigidbody* cube =
      LooseCube("cube", {0.2f, 2.f, -0.1f}, {25.f, 40.f, 15.f}, {2.f, 0.f, 1.f});
  RunFor(e, 4.f);
  const engine::Transform& t = *cube->GetTransform();
  EXPECT_NEAR(t.Position().y, 1.f, 0.01f) << "on the slab, on a face";
  EXPECT_GT(Flatness(t), kFlat);
  EXPECT_NEAR(slabBody->GetTransform()->Position().y, 0.25f, 0.01f);
  EXPECT_GT(Flatness(*slabBody->GetTransform()), kFlat);
}

TEST(TumblingBoxes, NothingGoesThroughAThinFloorOrWallHowEverItIsThrown) {
  struct Throw {
    const char* what;
    glm::vec3 velocity;
    glm::vec3 spin;
    bool sphere;
    float wallYaw;  // the wall's turn about the vertical
  };
  const Throw throws[] = {
      {"a turned cube straight down at 40/s", {0.f, -40.f, 0.f}, {0.f, 0.f, 0.f}, false, 0.f},
      {"a turned cube down at 30/s, spinning", {3.f, -30.f, 1.f}, {12.f, 5.f, -8.f}, false, 0.f},
      {"a turned cube into the wall at 30/s, spinning",
       {30.f, -1.f, 0.f},
       {0.f, 15.f, 9.f},
       false,
       0.f},
      {"a turned cube into a turned wall at 25/s", {25.f, 0.f, 3.f}, {4.f, 0.f, 0.f}, false, 30.f},
      {"a sphere into a turned wall at 30/s", {30.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, true, 35.f},
  };
  for (const Throw& thrown : throws) {
    SCOPED_TRACE(thrown.what);
    Engine e;
    // A floor 0.2 thick, top at 0, and a wall 0.2 thick across x at x = 4 (maybe turned).
    Box("floor", {0.f, -0.1f, 0.f}, {80.f, 0.2f, 80.f});
    engine::BoxCollider* wall = Box("wall", {4.f, 1.5f, 0.f}, {0.2f, 3.f, 12.f});
    wall->GetTransform()->SetEulerAngles({0.f, thrown.wallYaw, 0.f});
    GameObject* go = GameObject::Create("thrown");
    go->GetTransform()->SetPosition({0.f, 1.5f, 0.f});
    if (thrown.sphere) {
      go->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    } else {
      go->AddComponent<engine::BoxCollider>();
      go->GetTransform()->SetEulerAngles({30.f, 20.f, 40.f});
    }
    engine::Rigidbody* body = Body(go->GetTransform(), false);
    body->velocity = thrown.velocity;
    body->angularVelocity = thrown.spin;
    const engine::Transform& t = *go->GetTransform();
    const glm::vec3 wallCenter = wall->GetTransform()->Position();
    const glm::vec3 wallNormal = wall->GetTransform()->Rotation() * glm::vec3(1.f, 0.f, 0.f);
    for (int i = 0; i < 150; ++i) {
      e.Step(kStep);
      ASSERT_GT(t.Position().y, 0.f) << "above the floor, step " << i;
      ASSERT_LT(glm::dot(t.Position() - wallCenter, wallNormal), 0.f)
          << "this side of the wall, step " << i;
    }
    EXPECT_LT(t.Position().y, 0.9f) << "came down onto the floor";
  }
}

TEST(TumblingBoxes, ASphereRollsOffTheRidgeOfATurnedBox) {
  Engine e;
  Box("floor", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
  // A static cube standing on an edge: its ridge 1.21 above the floor, and the top of the box
  // that bounds it flat at that height.
  engine::BoxCollider* ridge = Box("ridge", {0.f, 0.5f, 0.f});
  ridge->GetTransform()->SetEulerAngles({0.f, 0.f, 45.f});
  GameObject* ball = GameObject::Create("ball");
  ball->GetTransform()->SetPosition({0.05f, 2.5f, 0.f});
  ball->AddComponent<engine::SphereCollider>()->radius = 0.25f;
  Body(ball->GetTransform(), false);
  RunFor(e, 5.f);
  const glm::vec3 p = ball->GetTransform()->Position();
  EXPECT_NEAR(p.y, 0.25f, 0.01f) << "down on the floor";
  EXPECT_GT(p.x, 0.7f) << "rolled off to the side it leaned to, not held on the bounding box";
}

}  // namespace
