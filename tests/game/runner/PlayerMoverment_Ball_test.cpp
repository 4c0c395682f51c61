// PlayerMoverment::ShootBall on a runner built in code (its behaviour switched off, so only
// the shot runs) with the ball of tests/fixtures/track (1 kg, no gravity).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/GameComponents.h"
#include "game/audio/SoundManager.h"
#include "game/runner/PlayerMoverment.h"
#include "game/track/Ball.h"

namespace stackrunner {
namespace {

constexpr float kFrame = 0.02f;

// A runner at (5, 0.5, 7) turned by a yaw of 90, its body 3 above it and its trail at a local
// height of 0.25; a sound player counting the shot clip.
class ShootBallTest : public ::testing::Test {
 protected:
  ShootBallTest() {
    engine::Resources::SetContentRoot(STACKRUNNER_FIXTURES_DIR "/track");
    RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::GameObject* sound = engine::GameObject::Create("Sound");
    sounds_ = sound->AddComponent<SoundManager>();
    sounds_->audioFX = sound->AddComponent<engine::AudioSource>();
    sounds_->shootball = shotClip_;

    engine::GameObject* root = engine::GameObject::Create("Runner");
    root->GetTransform()->SetPosition({5.f, 0.5f, 7.f});
    root->GetTransform()->SetEulerAngles({0.f, 90.f, 0.f});
    runner_ = root->AddComponent<PlayerMoverment>();
    runner_->SetEnabled(false);
    engine::GameObject* body = engine::GameObject::Create("Body", root->GetTransform());
    body->GetTransform()->SetLocalPosition({0.f, 3.f, 0.f});
    engine::GameObject* trail = engine::GameObject::Create("Trail", root->GetTransform());
    trail->GetTransform()->SetLocalPosition({0.f, 0.25f, 0.f});
    runner_->human = body;
    runner_->Trail = trail;
    engine_.Step(kFrame);  // the sound manager takes its instance
  }
  ~ShootBallTest() override { engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR); }

  void StackOf(int cubes) {
    runner_->cubeList.clear();
    for (int i = 0; i < cubes; ++i)
      runner_->cubeList.push_back(engine::GameObject::Create("Cube", runner_->GetTransform()));
  }
  int ShotSounds() { return engine::AudioSystem::Current()->Mixer().CountPlaying(shotClip_.get()); }

  engine::Engine engine_;
  std::shared_ptr<engine::AudioClip> shotClip_ =
      std::make_shared<engine::AudioClip>("shootball", 1, 1000, std::vector<float>(5000, 0.1f));
  SoundManager* sounds_ = nullptr;
  PlayerMoverment* runner_ = nullptr;
};

TEST_F(ShootBallTest, TheBallStartsAtTheBodyOrHighAboveTheTrailAndFliesAlongTheHeading) {
  struct Case {
    float sttRun;
    int cubes;
    glm::vec3 start;      // world position right after the shot
    glm::vec3 direction;  // of the impulse of 20
  };
  const glm::vec3 body{5.f, 3.5f, 7.f};
  const glm::vec3 high{5.f, 0.25f + 4.5f, 7.f};  // the trail's local height + 4.5
  const Case cases[] = {
      {0.f, 3, body, {0, 0, 1}},   {1.f, 3, body, {1, 0, 0}},    {-1.f, 0, body, {-1, 0, 0}},
      {2.f, 3, body, {0, 0, -1}},  {-2.f, 1, body, {0, 0, -1}},  {0.f, 4, high, {0, 0, 1}},
      {1.f, 5, high, {1, 0, 0}},   {-1.f, 11, high, {-1, 0, 0}}, {2.f, 4, high, {0, 0, -1}},
      {-2.f, 6, high, {0, 0, -1}}, {3.f, 3, body, {0, 0, -1}},  // outside the table: -z
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sttRun " << c.sttRun << ", " << c.cubes << " cubes");
    runner_->sttRun = c.sttRun;
    StackOf(c.cubes);
    runner_->ShootBall();
    engine::GameObject* ball = runner_->ball.Get();
    ASSERT_NE(ball, nullptr);
    const glm::vec3 at = ball->GetTransform()->Position();
    EXPECT_NEAR(glm::distance(at, c.start), 0.f, 1e-4f) << at.x << " " << at.y << " " << at.z;
    const glm::quat r = ball->GetTransform()->Rotation();
    EXPECT_NEAR(std::abs(r.w), 1.f, 1e-6f) << "no rotation, whatever the runner's";
    engine_.Step(kFrame);
    const glm::vec3 v = ball->GetComponent<engine::Rigidbody>()->velocity;
    EXPECT_NEAR(glm::distance(v, c.direction * 20.f), 0.f, 1e-3f)
        << v.x << " " << v.y << " " << v.z;
  }
}

TEST_F(ShootBallTest, EveryShotMakesANewBallWithItsSoundAndKeepsTheLast) {
  StackOf(3);
  runner_->ShootBall();
  engine::GameObject* first = runner_->ball.Get();
  runner_->ShootBall();
  engine::GameObject* second = runner_->ball.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(engine_.GetWorld().FindObjectsOfType<Ball>().size(), 2u);
  EXPECT_EQ(ShotSounds(), 2);
}

// A ball still in flight when the map is rebuilt (a retry, a revival) flew on into the new map
// and broke one of its boxes: it was made at the world's root. It is the map's now.
TEST_F(ShootBallTest, ABallBelongsToTheRunnersMapAndGoesWithIt) {
  engine::GameObject* map = engine::GameObject::Create("Map");
  map->GetTransform()->SetPosition({1.f, 0.f, 2.f});
  runner_->GetTransform()->SetParent(map->GetTransform(), true);
  StackOf(3);
  runner_->ShootBall();
  engine::Ref<engine::GameObject> ball = runner_->ball;
  ASSERT_TRUE(ball.IsLive());
  EXPECT_EQ(ball->GetTransform()->Parent(), map->GetTransform());
  EXPECT_NEAR(glm::distance(ball->GetTransform()->Position(), glm::vec3(5.f, 3.5f, 7.f)), 0.f,
              1e-4f)
      << "still at the body";
  engine_.Step(kFrame);
  EXPECT_NEAR(
      glm::distance(ball->GetComponent<engine::Rigidbody>()->velocity, glm::vec3(0.f, 0.f, 20.f)),
      0.f, 1e-3f)
      << "it flies as before";
  engine::Object::Destroy(map);
  engine_.Step(kFrame);
  EXPECT_FALSE(ball.IsLive());
  EXPECT_TRUE(engine_.GetWorld().FindObjectsOfType<Ball>().empty());
}

TEST_F(ShootBallTest, WithoutASoundManagerTheShotIsSilent) {
  engine::Object::Destroy(sounds_->GetGameObject());
  engine_.Step(kFrame);
  ASSERT_FALSE(SoundManager::instance.IsLive());
  engine::LogCapture log;
  runner_->ShootBall();
  EXPECT_TRUE(runner_->ball.IsLive());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace stackrunner
