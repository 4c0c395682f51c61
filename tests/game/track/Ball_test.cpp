#include "game/track/Ball.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Layers.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/GameComponents.h"
#include "game/audio/SoundManager.h"

namespace stackrunner {
namespace {

constexpr float kFrame = 0.02f;
constexpr float kBallSpeed = 20.f;  // the fixture ball weighs 1 kg and gets an impulse of 20

// Balls from tests/fixtures/track (Ball.json: a 0.9-unit trigger box, 1 kg, no gravity) flying
// at wall boxes that float in the air (kinematic, frozen, 1 kg), with a sound player whose
// box-break clip is counted. Layers there: "Ground" 3, "BoxBreak" 7.
class BallTest : public ::testing::Test {
 protected:
  BallTest() {
    engine::Resources::SetContentRoot(STACKRUNNER_FIXTURES_DIR "/track");
    RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::GameObject* sound = engine::GameObject::Create("Sound");
    sounds_ = sound->AddComponent<SoundManager>();
    sounds_->audioFX = sound->AddComponent<engine::AudioSource>();
    sounds_->dropBox = dropBoxClip_;
    engine_.Step(kFrame);  // the sound manager takes its instance
  }
  ~BallTest() override { engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR); }

  engine::GameObject* Box(const char* name, glm::vec3 position, const char* tag = "Obstacle",
                          const char* layer = "Default") {
    engine::GameObject* box = engine::GameObject::Create(name);
    box->SetTag(tag);
    box->SetLayer(engine::Layers::NameToLayer(layer));
    box->GetTransform()->SetPosition(position);
    box->AddComponent<engine::BoxCollider>();
    auto* body = box->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->constraints = engine::RigidbodyConstraints::FreezeAll;
    return box;
  }
  // A ball from the template at `position`, flying along +z.
  Ball* Fire(glm::vec3 position) {
    engine::GameObject* shot =
        engine::Resources::Instantiate("Ball", nullptr, position, glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_NE(shot, nullptr);
    shot->GetComponent<engine::Rigidbody>()->AddForce({0.f, 0.f, kBallSpeed},
                                                      engine::ForceMode::Impulse);
    return shot->GetComponent<Ball>();
  }
  void Seconds(float seconds) {
    for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) engine_.Step(kFrame);
  }
  // Steps until `box` is retagged (or `limit` seconds pass); returns the game time then.
  float StepUntilBroken(engine::GameObject* box, float limit = 2.f) {
    for (float t = 0.f; t < limit && box->CompareTag("Obstacle"); t += kFrame) engine_.Step(kFrame);
    EXPECT_EQ(box->Tag(), "BoxBreak") << box->Name() << " was not broken";
    return engine::Time::TimeSinceStart();
  }
  int DropBoxSounds() {
    return engine::AudioSystem::Current()->Mixer().CountPlaying(dropBoxClip_.get());
  }

  engine::Engine engine_;
  std::shared_ptr<engine::AudioClip> dropBoxClip_ =
      std::make_shared<engine::AudioClip>("dropBox", 1, 1000, std::vector<float>(10000, 0.1f));
  SoundManager* sounds_ = nullptr;
};

// A broken box is loose (free, falling) and was pushed once along world +z with 300 to 500 N
// over one 0.02 s physics step: 6 to 10 units/s for its 1 kg.
void ExpectBrokenAndPushed(engine::GameObject* box) {
  SCOPED_TRACE(box->Name());
  EXPECT_EQ(box->Tag(), "BoxBreak");
  EXPECT_EQ(box->Layer(), engine::Layers::NameToLayer("BoxBreak"));
  const auto* body = box->GetComponent<engine::Rigidbody>();
  EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::None);
  EXPECT_TRUE(body->useGravity);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_GE(body->velocity.z, 300.f * kFrame - 1e-3f);
  EXPECT_LE(body->velocity.z, 500.f * kFrame + 1e-3f);
  EXPECT_NEAR(body->velocity.x, 0.f, 1e-4f);
  EXPECT_LT(body->velocity.y, 0.f) << "falls";
}

TEST_F(BallTest, TwoBallsBreakEachBoxOnceAndVanishWithTheFirstBoxTheyHit) {
  // Ball 1 flies through boxes A (z 6) and B (z 8, 0.1 s later), offset to both sides so that
  // the two loose boxes never touch; it stops 0.25 s after A, short of C (z 16). Ball 2
  // follows 0.15 s behind, passes A and B as they tumble and breaks C.
  engine::GameObject* a = Box("A", {-0.7f, 0.f, 6.f});
  engine::GameObject* b = Box("B", {0.7f, 0.f, 8.f});
  engine::GameObject* c = Box("C", {0.f, 0.f, 16.f});
  engine::Ref<engine::GameObject> aRef = a, bRef = b, cRef = c;
  Ball* first = Fire({0.f, 0.f, 0.f});
  engine::Ref<engine::GameObject> firstRef = first->GetGameObject();
  Seconds(0.16f);
  Ball* second = Fire({0.f, 0.f, 0.f});
  engine::Ref<engine::GameObject> secondRef = second->GetGameObject();

  const float hitA = StepUntilBroken(a);
  EXPECT_TRUE(first->isCollision);
  EXPECT_FALSE(second->isCollision);
  EXPECT_TRUE(first->_particleSystem->IsPlaying());
  EXPECT_EQ(DropBoxSounds(), 1);
  StepUntilBroken(b);
  EXPECT_EQ(DropBoxSounds(), 1) << "only the first box of a ball sounds";
  EXPECT_TRUE(first->boxCollider->Enabled()) << "still breaking boxes for 0.25 s";

  Seconds(hitA + Ball::kVanishDelay + kFrame - engine::Time::TimeSinceStart());
  EXPECT_FALSE(first->boxCollider->Enabled());
  EXPECT_FALSE(first->meshRenderer->Enabled());
  EXPECT_TRUE(first->rigidbd->isKinematic);
  EXPECT_TRUE(first->_particleSystem->IsPlaying()) << "the effect plays on";
  const float stoppedZ = first->GetTransform()->Position().z;
  Seconds(0.1f);
  EXPECT_EQ(first->GetTransform()->Position().z, stoppedZ) << "a stopped ball stays";
  EXPECT_LT(stoppedZ, 15.f) << "ball 1 never reaches C";

  const float hitC = StepUntilBroken(c);
  EXPECT_TRUE(second->isCollision);
  EXPECT_EQ(DropBoxSounds(), 2);
  Seconds(kFrame);  // the push acts in the next physics step
  ExpectBrokenAndPushed(a);
  ExpectBrokenAndPushed(b);
  ExpectBrokenAndPushed(c);

  // 1.2 s after its first hit ball 1 goes with A; B, hit later by the same ball, loses its
  // own destruction with the ball and stays as loose debris.
  Seconds(hitA + Ball::kBreakLifetime - kFrame - engine::Time::TimeSinceStart());
  EXPECT_TRUE(aRef.IsLive());
  EXPECT_TRUE(firstRef.IsLive());
  Seconds(2 * kFrame);
  EXPECT_FALSE(aRef.IsLive());
  EXPECT_FALSE(firstRef.IsLive());
  Seconds(0.3f);
  EXPECT_TRUE(bRef.IsLive()) << "debris";

  Seconds(hitC + Ball::kBreakLifetime + kFrame - engine::Time::TimeSinceStart());
  EXPECT_FALSE(cRef.IsLive());
  EXPECT_FALSE(secondRef.IsLive());
  EXPECT_TRUE(bRef.IsLive());
}

TEST_F(BallTest, ABrokenBoxIsNoLongerAWallForAnotherBall) {
  engine::GameObject* box = Box("Box", {0.f, 0.f, 5.f});
  Ball* first = Fire({0.f, 0.f, 50.f});
  Ball* second = Fire({0.f, 0.f, 60.f});
  first->OnTriggerEnter(*box->GetComponent<engine::BoxCollider>());
  second->OnTriggerEnter(*box->GetComponent<engine::BoxCollider>());
  EXPECT_TRUE(first->isCollision);
  EXPECT_FALSE(second->isCollision);
  EXPECT_EQ(DropBoxSounds(), 1);
}

TEST_F(BallTest, GroundLayerWallsAndOtherObjectsAreLeftAloneAndTheBallGoesAfterThreeSeconds) {
  struct Case {
    const char* tag;
    const char* layer;
  };
  const Case cases[] = {
      {"Obstacle", "Ground"},   // an unbreakable wall
      {"obstacle", "Default"},  // the tag test is case-sensitive
      {"CollectCube", "Default"}, {"BoxBreak", "Default"}, {"Player", "Ground"},
  };
  std::vector<engine::GameObject*> boxes;
  for (const Case& c : cases)
    boxes.push_back(
        Box(c.tag, {0.f, 0.f, 6.f + 3.f * static_cast<float>(boxes.size())}, c.tag, c.layer));
  const float fired = engine::Time::TimeSinceStart();
  Ball* ball = Fire({0.f, 0.f, 0.f});
  engine::Ref<engine::GameObject> ballRef = ball->GetGameObject();

  Seconds(Ball::kLifetime - 2 * kFrame);  // far past every box by now
  ASSERT_TRUE(ballRef.IsLive());
  EXPECT_GT(ball->GetTransform()->Position().z, 30.f);
  EXPECT_FALSE(ball->isCollision);
  EXPECT_EQ(DropBoxSounds(), 0);
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(cases[i].tag);
    EXPECT_EQ(boxes[i]->Tag(), cases[i].tag);
    EXPECT_EQ(boxes[i]->Layer(), engine::Layers::NameToLayer(cases[i].layer));
    EXPECT_TRUE(boxes[i]->GetComponent<engine::Rigidbody>()->isKinematic);
  }
  Seconds(fired + Ball::kLifetime + kFrame - engine::Time::TimeSinceStart());
  EXPECT_FALSE(ballRef.IsLive());
}

TEST_F(BallTest, BreakingWorksWithoutSoundOrBodyAndKeepsTheLayerWhenTheTableLacksIt) {
  engine::Object::Destroy(sounds_->GetGameObject());
  engine_.Step(kFrame);
  ASSERT_FALSE(SoundManager::instance.IsLive());
  engine::Layers::SetProject(engine::Layers({"Default", "", "", "Ground"}));

  engine::GameObject* bare = engine::GameObject::Create("Bare");  // a wall box with no body
  bare->SetTag("Obstacle");
  bare->SetLayer(0);
  Ball* ball = Fire({0.f, 0.f, 0.f});
  engine::LogCapture log;
  ball->BreakBox(bare);
  EXPECT_TRUE(ball->isCollision);
  EXPECT_EQ(bare->Tag(), "BoxBreak");
  EXPECT_EQ(bare->Layer(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Ball: [layers.json] no layer named \"BoxBreak\""),
            1);
}

TEST(BallTemplate, TheShippedBallIsAWiredTriggerThatFliesLevel) {
  engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR);
  RegisterGameComponents(engine::ComponentRegistry::Global());
  engine::Engine engine;
  engine::LogCapture log;
  engine::GameObject* shot = engine::Resources::Instantiate("Ball", nullptr, {0.f, 3.f, 0.f},
                                                            glm::quat(1.f, 0.f, 0.f, 0.f));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(shot->Tag(), "Ball");
  const Ball* ball = shot->GetComponent<Ball>();
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(ball->boxCollider.IsLive());
  EXPECT_TRUE(ball->boxCollider->isTrigger);
  EXPECT_TRUE(ball->meshRenderer.IsLive());
  EXPECT_TRUE(ball->_particleSystem.IsLive());
  EXPECT_FALSE(ball->_particleSystem->IsPlaying()) << "plays only on a hit";
  ASSERT_TRUE(ball->rigidbd.IsLive());
  ball->rigidbd->AddForce({0.f, 0.f, 20.f}, engine::ForceMode::Impulse);
  for (int i = 0; i < 50; ++i) engine.Step(kFrame);
  EXPECT_NEAR(shot->GetTransform()->Position().y, 3.f, 1e-3f) << "a ball flies level";
  EXPECT_GT(shot->GetTransform()->Position().z, 5.f);
}

}  // namespace
}  // namespace stackrunner
