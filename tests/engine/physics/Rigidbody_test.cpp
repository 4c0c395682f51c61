/*
 * Puts single bodies through the engine's fixed steps and checks how forces, gravity, drag,
 * constraints and the kinematic flag change velocity and pose. The simulated tests make an Engine
 * first, build box bodies with the fixture helpers, set fields or queue forces, then step and read
 * the body back. A queued force acts at the next step, not at the call, so the order of set, step
 * and read matters. The mass test takes no step and reads the log instead.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::Engine;
using engine::ForceMode;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using physics_test::Body;
using physics_test::Box;
using physics_test::kStep;

namespace {

// With 2 kg and a step of 0.02 s the modes give four different speeds: 0.1 for Force, 0.2 for
// Acceleration, 5 for Impulse and 10 for VelocityChange.
TEST(Rigidbody, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, 10 along z on 2 kg
  };
  const Case cases[] = {{ForceMode::Force, 10.f / 2.f * kStep},
                        {ForceMode::Acceleration, 10.f * kStep},
                        {ForceMode::Impulse, 10.f / 2.f},
                        {ForceMode::VelocityChange, 10.f}};
  for (const Case& c : cases) {
    Engine e;
    Rigidbody* rb = Body(Box("b", {0.f, 0.f, 0.f}), false);
    rb->useGravity = false;
    rb->mass = 2.f;
    rb->AddForce({0.f, 0.f, 10.f}, c.mode);
    e.Step(kStep);
    EXPECT_NEAR(rb->velocity.z, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
    e.Step(kStep);  // applied once, not again
    EXPECT_NEAR(rb->velocity.z, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
    // The step that applies the force already moves the body at the new speed, so both steps count
    // in full: 2 * 5 * 0.02 = 0.2 for Impulse.
    EXPECT_NEAR(rb->GetTransform()->Position().z, 2.f * c.expectedSpeed * kStep, 1e-5f);
  }
}

TEST(Rigidbody, FallsUnderGravityWhichCanBeChanged) {
  Engine e;
  Rigidbody* rb = Body(Box("b", {0.f, 0.f, 0.f}), false);
  for (int i = 0; i < 50; ++i) e.Step(kStep);  // 1 s
  EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
  // Velocity changes before position, so the fall is the sum of 50 growing moves, about -5.003,
  // not the -4.905 of continuous motion. The tolerance is tight enough to tell them apart.
  EXPECT_NEAR(rb->GetTransform()->Position().y, -9.81f * 0.5f * (1.f + kStep), 1e-2f);
  engine::Physics::SetGravity({0.f, 0.f, 0.f});
  EXPECT_EQ(engine::Physics::Gravity(), glm::vec3(0.f));
  const glm::vec3 v = rb->velocity;
  e.Step(kStep);
  EXPECT_EQ(rb->velocity, v);
}

TEST(Rigidbody, FrozenAxesAndKinematicBodiesIgnoreForcesAndGravity) {
  Engine e;
  Rigidbody* frozenY =
      Body(Box("y", {0.f, 0.f, 0.f}), false, RigidbodyConstraints::FreezePositionY);
  Rigidbody* frozenAll = Body(Box("all", {5.f, 0.f, 0.f}), false, RigidbodyConstraints::FreezeAll);
  Rigidbody* kinematic = Body(Box("k", {10.f, 0.f, 0.f}), true);
  Rigidbody* noGravity = Body(Box("g", {15.f, 0.f, 0.f}), false);
  noGravity->useGravity = false;
  // The body without gravity gets no push, so it must stay exactly where it was placed.
  for (Rigidbody* rb : {frozenY, frozenAll, kinematic}) {
    rb->AddForce({1.f, 1.f, 1.f}, ForceMode::VelocityChange);
    rb->AddTorque({1.f, 1.f, 1.f}, ForceMode::VelocityChange);
  }
  for (int i = 0; i < 10; ++i) e.Step(kStep);
  EXPECT_EQ(frozenY->GetTransform()->Position().y, 0.f);
  // The free axis still moves: speed 1 for 10 steps is about 0.2.
  EXPECT_GT(frozenY->GetTransform()->Position().x, 0.1f);
  EXPECT_EQ(frozenY->velocity.y, 0.f);
  EXPECT_EQ(frozenAll->GetTransform()->Position(), glm::vec3(5.f, 0.f, 0.f));
  EXPECT_EQ(frozenAll->GetTransform()->Rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
  EXPECT_EQ(kinematic->GetTransform()->Position(), glm::vec3(10.f, 0.f, 0.f));
  EXPECT_EQ(noGravity->GetTransform()->Position(), glm::vec3(15.f, 0.f, 0.f));
}

// A kinematic body drops what it is given at every step, also while it stands still (when
// the step keeps its pose from the last one): none of it is left for when it turns dynamic.
TEST(Rigidbody, AKinematicBodyThatStandsStillDropsItsForcesToo) {
  Engine e;
  Rigidbody* rb = Body(Box("k", {0.f, 0.f, 0.f}), true);
  rb->useGravity = false;
  for (int i = 0; i < 10; ++i) e.Step(kStep);
  rb->AddForce({0.f, 0.f, 1.f}, ForceMode::VelocityChange);
  rb->AddTorque({0.f, 1.f, 0.f}, ForceMode::VelocityChange);
  e.Step(kStep);
  // Gravity is off, so any velocity after this switch could only come from the force or torque
  // queued while kinematic.
  rb->isKinematic = false;
  e.Step(kStep);
  EXPECT_EQ(rb->velocity, glm::vec3(0.f));
  EXPECT_EQ(rb->angularVelocity, glm::vec3(0.f));
  EXPECT_EQ(rb->GetTransform()->Position(), glm::vec3(0.f));
}

TEST(Rigidbody, DragSlowsItDown) {
  Engine e;
  Rigidbody* rb = Body(Box("b", {0.f, 0.f, 0.f}), false);
  rb->useGravity = false;
  rb->drag = 2.f;
  rb->velocity = {10.f, 0.f, 0.f};
  for (int i = 0; i < 50; ++i) e.Step(kStep);
  // The bound is 10% above ideal exponential decay, about 1.49 after one second; the next check
  // rules out drag that stops or reverses the body.
  EXPECT_LT(rb->velocity.x, 10.f * std::exp(-2.f) * 1.1f);
  EXPECT_GT(rb->velocity.x, 0.f);
}

TEST(Rigidbody, TorqueTurnsAFreeBodyAboutItsAxis) {
  Engine e;
  Rigidbody* rb = Body(Box("b", {0.f, 0.f, 0.f}), false);
  rb->useGravity = false;
  // Angular drag would leave the turn short of 90 degrees.
  rb->angularDrag = 0.f;
  rb->AddTorque({0.f, glm::half_pi<float>(), 0.f}, ForceMode::VelocityChange);
  for (int i = 0; i < 50; ++i) e.Step(kStep);  // a quarter turn in 1 s
  const glm::vec3 forward = rb->GetTransform()->Forward();
  EXPECT_NEAR(forward.x, 1.f, 0.01f);
  EXPECT_NEAR(rb->GetTransform()->Position().y, 0.f, 1e-6f);
}

TEST(Rigidbody, NonPositiveMassIsReportedAndSimulatesAsOne) {
  Engine e;
  engine::LogCapture log;
  engine::GameObject* go = engine::GameObject::Create("heavy");
  {
    // The mass is set inside the batch's scope, and the warning is looked for only after that
    // scope has closed.
    engine::World::AwakeBatch batch(e.GetWorld());
    go->AddComponent<Rigidbody>()->mass = 0.f;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Physics: [heavy] Rigidbody mass"), 1);
  EXPECT_EQ(go->GetComponent<Rigidbody>()->SimulatedMass(), 1.f);
}

}  // namespace
