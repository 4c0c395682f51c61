// Solid contacts as the game needs them: the runner's stack stays put while the runner moves
// and turns, a wall holds back the cubes it meets, cubes above a lost one settle one unit
// lower, loose boxes and spheres fall and land, boxes tumble.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::Engine;
using engine::GameObject;
using physics_test::Body;
using physics_test::Box;
using physics_test::CubeBody;
using physics_test::Drive;
using physics_test::GroundAlongZ;
using physics_test::MakeRunner;
using physics_test::Runner;

namespace {

constexpr float kFrame = 1.f / 60.f;

float DistanceFromStackPlace(const GameObject* cube, int index) {
  return glm::length(cube->GetTransform()->LocalPosition() -
                     glm::vec3(0.f, static_cast<float>(index), 0.f));
}

const char* Name(CubeBody b) {
  switch (b) {
    case CubeBody::FreezeRotation:
      return "frozen rotation";
    case CubeBody::FreezeRotationAndSideways:
      return "frozen rotation and sideways";
    case CubeBody::Kinematic:
      return "kinematic";
  }
  return "";
}

TEST(ContactSolver, StackOf21StaysPutUnderARunnerThatMovesAndTurns) {
  for (CubeBody cubeBody :
       {CubeBody::FreezeRotation, CubeBody::FreezeRotationAndSideways, CubeBody::Kinematic}) {
    Engine e;
    // 8 units/s along +z for 5 s, a right turn, then along +x.
    GroundAlongZ(-10.f, 50.f);
    for (float x = 0.f; x < 60.f; x += 10.f)
      Box("ground", {x + 5.f, -0.5f, 40.f}, {10.f, 1.f, 10.f});
    Runner r = MakeRunner(21, cubeBody);
    r.root->AddComponent<Drive>(8.f, 5.f);
    float worst = 0.f;
    for (int frame = 0; frame < 600; ++frame) {
      e.Step(kFrame);
      for (int i = 0; i < 21; ++i)
        worst = std::max(worst, DistanceFromStackPlace(r.cubes[static_cast<size_t>(i)], i));
    }
    EXPECT_LT(worst, 0.01f) << Name(cubeBody);
    EXPECT_GT(r.root->GetTransform()->Position().x, 30.f) << "the runner went round the corner";
  }
}

TEST(ContactSolver, WallHoldsBackTheCubesItMeetsWhileTheRunnerMovesOn) {
  Engine e;
  GroundAlongZ(-10.f, 40.f);
  // A wall two cubes high, its front face at z = 5.
  Box("wall", {0.f, 1.f, 5.5f}, {6.f, 2.f, 1.f});
  Runner r = MakeRunner(5, CubeBody::FreezeRotation);
  Drive* drive = r.root->AddComponent<Drive>(6.f);
  for (int frame = 0; frame < 180; ++frame) e.Step(kFrame);  // 3 s: 18 units, well past it
  // The runner's last move came after the last step; stop it and let the physics catch up.
  drive->SetEnabled(false);
  for (int frame = 0; frame < 3; ++frame) e.Step(kFrame);
  ASSERT_GT(r.root->GetTransform()->Position().z, 15.f);
  for (int i = 0; i < 2; ++i) {
    const glm::vec3 p = r.cubes[static_cast<size_t>(i)]->GetTransform()->Position();
    EXPECT_NEAR(p.z, 4.5f, 0.01f) << "cube " << i << " against the wall";
    EXPECT_NEAR(p.y, 0.5f + static_cast<float>(i), 0.01f) << "cube " << i;
    EXPECT_NEAR(p.x, 0.f, 0.01f) << "cube " << i;
    EXPECT_LT(r.cubes[static_cast<size_t>(i)]->GetTransform()->LocalPosition().z, -0.7f);
  }
  // The three above went over the wall and dropped two units, onto the ground.
  for (int i = 2; i < 5; ++i)
    EXPECT_LT(DistanceFromStackPlace(r.cubes[static_cast<size_t>(i)], i - 2), 0.01f)
        << "cube " << i;
}

TEST(ContactSolver, CubesAboveALostCubeSettleOneUnitLowerAndStayStill) {
  for (int lost : {0, 2}) {
    Engine e;
    GroundAlongZ(-10.f, 60.f);
    Runner r = MakeRunner(5, CubeBody::FreezeRotation);
    r.root->AddComponent<Drive>(6.f);
    for (int frame = 0; frame < 30; ++frame) e.Step(kFrame);
    // As the game drops a cube: out of the holder (it stays where it is), then destroyed.
    GameObject* gone = r.cubes[static_cast<size_t>(lost)];
    gone->GetTransform()->SetParent(nullptr);
    engine::Object::Destroy(gone);
    for (int frame = 0; frame < 90; ++frame) e.Step(kFrame);
    std::vector<glm::vec3> settled;
    for (int i = lost + 1; i < 5; ++i) {
      EXPECT_LT(DistanceFromStackPlace(r.cubes[static_cast<size_t>(i)], i - 1), 0.01f)
          << "lost " << lost << ", cube " << i;
      settled.push_back(r.cubes[static_cast<size_t>(i)]->GetTransform()->LocalPosition());
    }
    for (int frame = 0; frame < 60; ++frame) e.Step(kFrame);
    for (int i = lost + 1; i < 5; ++i)
      EXPECT_EQ(r.cubes[static_cast<size_t>(i)]->GetTransform()->LocalPosition(),
                settled[static_cast<size_t>(i - lost - 1)])
          << "lost " << lost << ", cube " << i << " moved after settling";
  }
}

TEST(ContactSolver, FallingBoxLandsOnContactAndRestsWithoutJitter) {
  // A unit box, and a sphere of radius 0.5, dropped from 3 units onto the ground.
  for (bool sphere : {false, true}) {
    SCOPED_TRACE(sphere ? "sphere" : "box");
    Engine e;
    Box("ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    GameObject* faller = GameObject::Create("faller");
    faller->GetTransform()->SetPosition({0.f, 3.f, 0.f});
    if (sphere)
      faller->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    else
      faller->AddComponent<engine::BoxCollider>();
    Body(faller->GetTransform(), false);
    for (int frame = 0; frame < 90; ++frame) e.Step(kFrame);
    const glm::vec3 landed = faller->GetTransform()->Position();
    EXPECT_NEAR(landed.y, 0.5f, 1e-4f);
    for (int frame = 0; frame < 120; ++frame) e.Step(kFrame);
    EXPECT_EQ(faller->GetTransform()->Position(), landed);
    EXPECT_EQ(faller->GetComponent<engine::Rigidbody>()->velocity, glm::vec3(0.f));
  }
}

TEST(ContactSolver, BoxPushedOffAWallFallsAndTumblesAway) {
  // Thrown hard, it turns on the way and lands back on its bottom face; pushed gently, it
  // tips over the wall's edge and lands on the face in front. Either way it ends lying flat
  // on the ground. (While turned boxes collided as their bounding boxes, the thrown one ended
  // turned more than 10 degrees, on the corner of its bounding box.)
  struct Push {
    float force;
    float endTurn;  // degrees, about x
  };
  for (const Push push : {Push{400.f, 0.f}, Push{150.f, 90.f}}) {
    SCOPED_TRACE(push.force);
    Engine e;
    Box("ground", {0.f, -0.5f, 10.f}, {10.f, 1.f, 40.f});
    // A wall of boxes three high; the top box is loose (as a box hit by a ball).
    for (int row = 0; row < 3; ++row) Box("wallbox", {0.f, 0.5f + static_cast<float>(row), 0.f});
    engine::BoxCollider* loose = Box("loose", {0.f, 3.5f, 0.f});
    engine::Rigidbody* rb = Body(loose, false);
    rb->AddForce({0.f, 0.f, push.force});  // one step of it on 1 kg
    const engine::Transform* t = loose->GetTransform();
    float most = 0.f;
    for (int frame = 0; frame < 180; ++frame) {
      e.Step(kFrame);
      most = std::max(most, glm::degrees(glm::angle(t->Rotation())));
    }
    EXPECT_GT(t->Position().z, 1.f) << "off the wall, forward";
    EXPECT_NEAR(t->Position().y, 0.5f, 0.005f) << "on the ground, on a face";
    EXPECT_GT(most, 10.f) << "it tumbled";
    EXPECT_NEAR(glm::degrees(glm::angle(t->Rotation())), push.endTurn, 1.f);
  }
}

TEST(ContactSolver, FastBoxSlidingIntoAWallStopsAgainstIt) {
  Engine e;
  Box("ground", {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
  Box("wall", {0.f, 1.f, 5.5f}, {6.f, 2.f, 1.f});
  engine::BoxCollider* slider = Box("slider", {0.f, 0.5f, 0.f});  // 0.4 units a step
  Body(slider, false, engine::RigidbodyConstraints::FreezeRotation)->velocity = {0.f, 0.f, 20.f};
  for (int frame = 0; frame < 60; ++frame) e.Step(kFrame);
  EXPECT_NEAR(slider->GetTransform()->Position().z, 4.5f, 1e-3f);
  EXPECT_NEAR(slider->GetTransform()->Position().y, 0.5f, 1e-3f);
}

}  // namespace
