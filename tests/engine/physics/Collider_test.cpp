/*
 * Checks how colliders derive their world bounds from transforms, which rigidbody they belong to,
 * and when the physics world counts them. Each test builds an Engine first, then its objects, and
 * reads the results straight from the colliders or the world. Only the removal of a destroyed
 * object is read after a step; the other changes must show at once.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::Engine;
using engine::GameObject;
using physics_test::Body;
using physics_test::Box;

namespace {

// The label tells which corner failed, and the failed expression names the component.
void ExpectVecNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(Collider, BoundsFollowTheTransformAndBoundARotatedBox) {
  Engine e;
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform()->SetPosition({10.f, 0.f, 0.f});
  parent->GetTransform()->SetLocalScale({2.f, 2.f, 2.f});
  engine::BoxCollider* box =
      Box("box", {0.f, 0.f, 0.f}, {1.f, 2.f, 3.f}, false, parent->GetTransform());
  // Box() sets a world position, which under this parent means a local x of (0 - 10) / 2 = -5, so
  // the local position has to be written afterwards.
  box->GetTransform()->SetLocalPosition({1.f, 0.f, 0.f});
  box->center = {0.f, 0.5f, 0.f};
  // World centre: parent (10,0,0) + 2 * ((1,0,0) + (0,0.5,0)); half sizes 2 * (0.5, 1, 1.5).
  ExpectVecNear(box->Bounds().min, {11.f, -1.f, -3.f}, "min");
  // The centre is (12, 1, 0) and the half sizes are (1, 2, 3), which gives 13, 3 and 3 here.
  ExpectVecNear(box->Bounds().max, {13.f, 3.f, 3.f}, "max");
  // A 45-degree yaw (as in the middle of a turn): the unit square's bound is sqrt(2) wide.
  parent->GetTransform()->SetLocalScale({1.f, 1.f, 1.f});
  box->size = glm::vec3(1.f);
  box->center = glm::vec3(0.f);
  box->GetTransform()->SetLocalPosition(glm::vec3(0.f));
  parent->GetTransform()->SetEulerAngles({0.f, 45.f, 0.f});
  const glm::vec3 size = box->Bounds().Size();
  EXPECT_NEAR(size.x, std::sqrt(2.f), 1e-5f);
  EXPECT_NEAR(size.y, 1.f, 1e-5f);
  EXPECT_NEAR(size.z, std::sqrt(2.f), 1e-5f);
}

TEST(Collider, SphereRadiusScalesWithTheLargestAxis) {
  Engine e;
  GameObject* go = GameObject::Create("ball");
  go->GetTransform()->SetLocalScale({1.f, 3.f, 2.f});
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->radius = 0.5f;
  // The largest scale, 3, applies in every direction: the radius is 0.5 * 3 = 1.5 and the width 3,
  // even along x, where the scale is 1.
  EXPECT_NEAR(sphere->Bounds().Size().x, 3.f, 1e-6f);
  EXPECT_NEAR(sphere->Bounds().Size().z, 3.f, 1e-6f);
}

TEST(Collider, AttachedRigidbodyIsOnItsObjectOrTheNearestParentWithOne) {
  Engine e;
  engine::BoxCollider* runner = Box("runner", glm::vec3(0.f));
  engine::Rigidbody* runnerBody = Body(runner, true);
  engine::BoxCollider* volume =
      Box("volume", glm::vec3(0.f), glm::vec3(1.f), true, runner->GetTransform());
  // The holder has no body of its own, so a search that starts at the cube has to go past it to
  // reach the runner.
  GameObject* holder = GameObject::Create("holder", runner->GetTransform());
  engine::BoxCollider* cube =
      Box("cube", glm::vec3(0.f), glm::vec3(1.f), false, holder->GetTransform());
  engine::Rigidbody* cubeBody = Body(cube, false);
  engine::BoxCollider* wall = Box("wall", glm::vec3(0.f));
  EXPECT_EQ(runner->AttachedRigidbody(), runnerBody);
  EXPECT_EQ(volume->AttachedRigidbody(), runnerBody);
  EXPECT_EQ(cube->AttachedRigidbody(), cubeBody);
  EXPECT_EQ(wall->AttachedRigidbody(), nullptr);
  // A disabled body is passed over like a missing one, so the cube now belongs to the runner two
  // levels up.
  cubeBody->SetEnabled(false);
  EXPECT_EQ(cube->AttachedRigidbody(), runnerBody);
}

TEST(Collider, TakesPartWhileEnabledAndActive) {
  Engine e;
  auto* world = e.GetSystem<engine::PhysicsWorld>();
  engine::BoxCollider* box = Box("box", glm::vec3(0.f));
  EXPECT_TRUE(box->IsRegistered());
  EXPECT_EQ(world->ColliderCount(), 1);
  box->SetEnabled(false);
  EXPECT_FALSE(box->IsRegistered());
  box->SetEnabled(true);
  box->GetGameObject()->SetActive(false);
  EXPECT_EQ(world->ColliderCount(), 0);
  box->GetGameObject()->SetActive(true);
  EXPECT_EQ(world->ColliderCount(), 1);
  // The count is read after a step, so the test does not require Destroy itself to remove the
  // collider.
  engine::Object::Destroy(box->GetGameObject());
  e.Step(physics_test::kStep);
  EXPECT_EQ(world->ColliderCount(), 0);
}

}  // namespace
