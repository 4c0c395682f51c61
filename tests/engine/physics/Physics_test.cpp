#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::Collider;
using engine::Engine;
using engine::Physics;
using physics_test::Box;

namespace {

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (Collider* c : colliders) out.push_back(c->GetGameObject()->Name());
  return out;
}

// Three boxes in a row along x at 0, 2, 4 (1 wide); the middle one on layer 3, the last a
// trigger; a sphere of radius 0.5 at x = 6.
struct Row {
  Row() {
    Box("a", {0.f, 0.f, 0.f});
    Box("b", {2.f, 0.f, 0.f})->GetGameObject()->SetLayer(3);
    Box("c", {4.f, 0.f, 0.f}, glm::vec3(1.f), true);
    engine::GameObject* s = engine::GameObject::Create("s");
    s->GetTransform()->SetPosition({6.f, 0.f, 0.f});
    s->AddComponent<engine::SphereCollider>();
  }
};

TEST(Physics, OverlapQueriesFilterByLayerAndTriggerInCreationOrder) {
  Engine e;
  Row row;
  using Names_ = std::vector<std::string>;
  EXPECT_EQ(Names(Physics::OverlapBox({2.f, 0.f, 0.f}, {2.2f, 0.1f, 0.1f})),
            (Names_{"a", "b", "c"}));
  EXPECT_EQ(Names(Physics::OverlapBox({2.f, 0.f, 0.f}, {2.2f, 0.1f, 0.1f}, ~engine::LayerBit(3))),
            (Names_{"a", "c"}));
  EXPECT_EQ(Names(Physics::OverlapBox({2.f, 0.f, 0.f}, {2.2f, 0.1f, 0.1f}, engine::kAllLayers,
                                      /*hitTriggers=*/false)),
            (Names_{"a", "b"}));
  // Touching is not overlapping: a box ending at x = 0.5 does not meet "a".
  EXPECT_TRUE(Physics::OverlapBox({0.f, 0.f, 2.f}, {0.5f, 0.5f, 1.5f}).empty());
  EXPECT_EQ(Names(Physics::OverlapSphere({5.f, 0.f, 0.f}, 0.6f)), (Names_{"c", "s"}));
  // The sphere's corner region: near the box corner but outside the ball.
  EXPECT_TRUE(Physics::OverlapBox({6.45f, 0.45f, 0.45f}, glm::vec3(0.05f)).empty());
}

TEST(Physics, RaycastFindsTheNearestColliderAlongTheRay) {
  Engine e;
  Row row;
  engine::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit));
  EXPECT_EQ(hit.collider->GetGameObject()->Name(), "a");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-5f);
  EXPECT_EQ(hit.normal, glm::vec3(-1.f, 0.f, 0.f));
  ASSERT_TRUE(Physics::Raycast({10.f, 0.f, 0.f}, {-2.f, 0.f, 0.f}, hit));
  EXPECT_EQ(hit.collider->GetGameObject()->Name(), "s");
  EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, 1.f, 1e-5f);
  // Layer mask, trigger filter, distance limit, a start inside a collider.
  ASSERT_TRUE(
      Physics::Raycast({1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit, 100.f, ~engine::LayerBit(3), false));
  EXPECT_EQ(hit.collider->GetGameObject()->Name(), "s");
  EXPECT_FALSE(Physics::Raycast({-5.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit, 4.f));
  ASSERT_TRUE(Physics::Raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit));
  EXPECT_EQ(hit.collider->GetGameObject()->Name(), "b");
  EXPECT_FALSE(Physics::Raycast({0.f, 5.f, 0.f}, {1.f, 0.f, 0.f}, hit));
}

TEST(Physics, QueriesSeeTransformsAsTheyAreNow) {
  Engine e;
  engine::BoxCollider* box = Box("box", {0.f, 0.f, 0.f});
  box->GetTransform()->SetPosition({20.f, 0.f, 0.f});  // no physics step since
  EXPECT_EQ(Physics::OverlapSphere({20.f, 0.f, 0.f}, 0.1f).size(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere({0.f, 0.f, 0.f}, 0.1f).empty());
}

}  // namespace
