/*
 * Drives a CheckPoint by calling its trigger handler and its flag turn directly, without any
 * physics contact. The handler is judged by what it leaves behind: the oneTime latch, the posts
 * recorded by a bus listener, the voices playing the checkpoint clip and the particle state.
 * Engine steps serve to run starts, to advance the turn and to carry out a destroy.
 */
#include "game/flow/CheckPoint.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"

namespace stackrunner {
namespace {

// A flag lying on its side (z at 270 degrees) with particles, a sound player and a bus
// listener that records who posted CheckPoint.
class CheckPointTest : public ::testing::Test {
 protected:
  // checkPointClip_ has a default initializer, so it is already built when the body hands it to
  // the sound manager, although it is declared further down.
  CheckPointTest() {
    engine::GameObject* sound = engine::GameObject::Create("Sound");
    auto* fx = sound->AddComponent<engine::AudioSource>();
    sounds_ = sound->AddComponent<SoundManager>();
    sounds_->audioFX = fx;
    sounds_->checkPoint = checkPointClip_;

    engine::GameObject* volume = engine::GameObject::Create("CheckPoint");
    volume->SetTag("CheckPoint");
    volume->AddComponent<engine::BoxCollider>()->isTrigger = true;
    flagPole_ = engine::GameObject::Create("FlagParent", volume->GetTransform());
    flagPole_->GetTransform()->SetLocalEulerAngles({0.f, 0.f, 270.f});
    auto* particles = volume->AddComponent<engine::ParticleSystem>();
    particles->Stop();  // only the raise plays it
    flag_ = volume->AddComponent<CheckPoint>();
    flag_->FlagParent = flagPole_;
    flag_->particleSystemFlag = particles;

    EventDispatcherExtension::RegisterListener(
        nullptr, EventID::CheckPoint, [this](engine::Component* sender, const std::any& param) {
          // The sender is kept so that a test can check that the post came from the CheckPoint
          // component itself, and not just count posts.
          senders_.push_back(sender);
          EXPECT_FALSE(param.has_value());
        });
    engine_.Step(0.02f);  // starts: the sound manager takes its instance
  }

  // The tag doubles as the object's name. The collider belongs to the new object, and tests pass
  // it straight to OnTriggerEnter.
  engine::Collider& Body(const char* tag) {
    engine::GameObject* body = engine::GameObject::Create(tag);
    body->SetTag(tag);
    return *body->AddComponent<engine::BoxCollider>();
  }
  // Looks for the very clip object by pointer, so other sounds do not count.
  int CheckPointSounds() {
    return engine::AudioSystem::Current()->Mixer().CountPlaying(checkPointClip_.get());
  }
  float FlagZ() { return flagPole_->GetTransform()->LocalEulerAngles().z; }

  engine::Engine engine_;
  std::shared_ptr<engine::AudioClip> checkPointClip_ =
      std::make_shared<engine::AudioClip>("checkPoint", 1, 1000, std::vector<float>(5000, 0.1f));
  SoundManager* sounds_;
  engine::GameObject* flagPole_;
  CheckPoint* flag_;
  std::vector<engine::Component*> senders_;
};

TEST_F(CheckPointTest, TheRunnerRaisesTheFlagOnceWithSoundPostAndParticles) {
  engine::Collider& runner = Body("Player");
  flag_->OnTriggerEnter(runner);
  EXPECT_TRUE(flag_->oneTime);
  EXPECT_EQ(senders_, std::vector<engine::Component*>{flag_});
  EXPECT_EQ(CheckPointSounds(), 1);
  EXPECT_TRUE(flag_->particleSystemFlag->IsPlaying());

  // oneTime is set by now, so neither count may move. The engine has not been stepped since, so
  // the first sound is still the one counted.
  flag_->OnTriggerEnter(runner);  // entering again
  EXPECT_EQ(senders_.size(), 1u) << "posted once";
  EXPECT_EQ(CheckPointSounds(), 1) << "played once";
}

TEST_F(CheckPointTest, OtherVolumesDoNothing) {
  // "player" differs from the runner's tag only in case, so the tag comparison has to be
  // case-sensitive.
  for (const char* tag : {"Ball", "player", "Untagged"}) {
    SCOPED_TRACE(tag);
    flag_->OnTriggerEnter(Body(tag));
  }
  EXPECT_FALSE(flag_->oneTime);
  EXPECT_TRUE(senders_.empty());
  EXPECT_EQ(CheckPointSounds(), 0);
  EXPECT_FALSE(flag_->particleSystemFlag->IsPlaying());
}

TEST_F(CheckPointTest, TheFlagTurnsStraightBackToUprightInAFifthOfASecond) {
  // Called directly, so the turn is tested without the trigger, the post or the sound.
  flag_->TurnOnFlag();
  // Halfway the angle lies between 270 and 0 (straight down), not between 270 and 360.
  for (int i = 0; i < 5; ++i) engine_.Step(0.02f);
  EXPECT_GT(FlagZ(), 1.f);
  EXPECT_LT(FlagZ(), 269.f);
  // Brings the total to 15 steps of 0.02 s, 0.3 s in all, which is past the end of the 0.2 s turn.
  for (int i = 0; i < 10; ++i) engine_.Step(0.02f);
  const glm::vec3 euler = flagPole_->GetTransform()->LocalEulerAngles();
  // Maps the angle to a signed distance from 0, so both sides of upright pass: 359.995 becomes
  // -0.005 and 0.005 stays 0.005.
  EXPECT_NEAR(std::fmod(euler.z + 180.f, 360.f) - 180.f, 0.f, 0.01f);
  EXPECT_NEAR(std::fmod(euler.x + 180.f, 360.f) - 180.f, 0.f, 0.01f);
}

TEST_F(CheckPointTest, NoSoundManagerStillRaisesTheFlag) {
  engine::Object::Destroy(sounds_->GetGameObject());
  // The destroy is carried out during a step; the ASSERT below then makes sure the instance is
  // really gone before the flag is triggered.
  engine_.Step(0.02f);
  ASSERT_FALSE(SoundManager::instance.IsLive());
  flag_->OnTriggerEnter(Body("Player"));
  EXPECT_TRUE(flag_->oneTime);
  EXPECT_EQ(senders_.size(), 1u);
}

}  // namespace
}  // namespace stackrunner
