#include "game/track/MagnetGameObject.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace stackrunner {
namespace {

constexpr float kFrame = 0.02f;

// The runner's magnet field: a trigger on a kinematic body, pulling towards the runner's
// point `player`.
class MagnetTest : public ::testing::Test {
 protected:
  MagnetTest() {
    runner_ = engine::GameObject::Create("Runner");
    engine::GameObject* field = engine::GameObject::Create("Magnet", runner_->GetTransform());
    field->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* volume = field->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {12.f, 2.f, 12.f};
    magnet_ = field->AddComponent<MagnetGameObject>();
    magnet_->player = runner_->GetTransform();
  }
  engine::GameObject* Cube(glm::vec3 position, const char* tag = "CollectCube") {
    engine::GameObject* cube = engine::GameObject::Create(tag);
    cube->SetTag(tag);
    cube->GetTransform()->SetPosition(position);
    cube->AddComponent<engine::BoxCollider>();
    return cube;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kFrame);
  }
  void ExpectAt(engine::GameObject* cube, glm::vec3 where) {
    const glm::vec3 p = cube->GetTransform()->Position();
    EXPECT_NEAR(p.x, where.x, 1e-4f);
    EXPECT_NEAR(p.y, where.y, 1e-4f);
    EXPECT_NEAR(p.z, where.z, 1e-4f);
  }

  engine::Engine engine_;
  engine::GameObject* runner_ = nullptr;
  MagnetGameObject* magnet_ = nullptr;
};

TEST_F(MagnetTest, PullsATouchedCubeToTheRunnerInTwoMoves) {
  engine::GameObject* cube = Cube({4.f, 0.f, 3.f});
  Frames(1);  // the first physics step reports the touch; the pull counts from this frame
  const glm::vec3 start = runner_->GetTransform()->Position();
  // The runner moves on; the first move still ends where the runner was.
  runner_->GetTransform()->SetPosition({0.f, 1.f, 2.f});
  Frames(5);  // 0.1 s after the touch
  ExpectAt(cube, start);
  Frames(3);  // then 0.05 s to where the runner has got to
  ExpectAt(cube, {0.f, 1.f, 2.f});
}

TEST_F(MagnetTest, IgnoresObjectsThatAreNotTrackCubes) {
  for (const char* tag : {"Obstacle", "collectCube", "Untagged"}) {
    SCOPED_TRACE(tag);
    engine::GameObject* other = Cube({4.f, 0.f, 3.f}, tag);
    magnet_->OnTriggerEnter(*other->GetComponent<engine::BoxCollider>());
    Frames(10);
    ExpectAt(other, {4.f, 0.f, 3.f});
  }
}

TEST_F(MagnetTest, APullOutlivesTheFieldButNotTheCube) {
  engine::GameObject* kept = Cube({4.f, 0.f, 3.f});
  engine::GameObject* collected = Cube({-4.f, 0.f, 3.f});
  Frames(1);
  magnet_->GetGameObject()->SetActive(false);  // the magnet runs out
  runner_->GetTransform()->SetPosition({0.f, 0.f, 1.f});
  engine::Ref<engine::GameObject> collectedRef = collected;
  engine::LogCapture log;
  Frames(4);
  engine::Object::Destroy(collected);  // picked up in the frame its first move would end
  Frames(6);
  ExpectAt(kept, {0.f, 0.f, 1.f});
  EXPECT_FALSE(collectedRef.IsLive());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "no second move for a collected cube";
}

TEST_F(MagnetTest, NoRunnerPointMeansNoPull) {
  magnet_->player = nullptr;
  engine::GameObject* cube = Cube({4.f, 0.f, 3.f});
  Frames(10);
  ExpectAt(cube, {4.f, 0.f, 3.f});
}

}  // namespace
}  // namespace stackrunner
