/*
 * Checks that the music manager scales its sources by the saved music volume and pauses and
 * resumes them together. The fixture builds the sources and the manager before any frame runs, so
 * a test can write a preference first and then call Step to let the manager act on it. Expected
 * volumes are the authored volume times the saved value.
 */
#include "game/audio/MusicManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

// A MusicManager with two looping music sources authored at volumes 1 and 0.5.
class MusicManagerTest : public ::testing::Test {
 protected:
  MusicManagerTest() {
    engine::GameObject* host = engine::GameObject::Create("Music");
    // 4000 mono samples at 1000 per second last 4 seconds, so the half second stepped in the pause
    // test never reaches the loop point.
    auto clip =
        std::make_shared<engine::AudioClip>("music", 1, 1000, std::vector<float>(4000, 0.2f));
    for (float volume : {1.f, 0.5f}) {
      auto* source = host->AddComponent<engine::AudioSource>();
      source->clip = clip;
      source->loop = true;
      source->volume = volume;
      source->Play();
      sources_.push_back(source);
    }
    music_ = host->AddComponent<MusicManager>();
    music_->audioBG = {sources_[0], sources_[1]};
  }

  // Declared before engine_, so it is constructed first and destroyed after the engine.
  game_test::TestSaves saves_;
  engine::Engine engine_;
  std::vector<engine::AudioSource*> sources_;
  MusicManager* music_;
};

TEST_F(MusicManagerTest, StartAppliesTheSavedMusicVolumeToTheAuthoredVolumes) {
  engine::Prefs::SetFloat("MusicVolume", 0.6f);
  engine_.Step(0.01f);
  EXPECT_EQ(MusicManager::instance.Get(), music_);
  EXPECT_FLOAT_EQ(sources_[0]->volume, 0.6f);
  EXPECT_FLOAT_EQ(sources_[1]->volume, 0.3f);
}

TEST_F(MusicManagerTest, AbsentMusicVolumeKeepsTheAuthoredVolumes) {
  engine_.Step(0.01f);
  EXPECT_FLOAT_EQ(sources_[0]->volume, 1.f);
  EXPECT_FLOAT_EQ(sources_[1]->volume, 0.5f);
}

TEST_F(MusicManagerTest, FollowsEveryChangeOfTheStoredValue) {
  engine_.Step(0.01f);
  // Starting at 0 matters: scaling the current volume would stay stuck at 0, while scaling the
  // authored one gives 0.8 and 0.4 on the next pass.
  for (float saved : {0.f, 0.8f, 1.f}) {
    SCOPED_TRACE(saved);
    engine::Prefs::SetFloat("MusicVolume", saved);  // what the music slider does
    engine_.Step(0.01f);
    EXPECT_FLOAT_EQ(sources_[0]->volume, saved);
    EXPECT_FLOAT_EQ(sources_[1]->volume, 0.5f * saved);
    // The voices follow their sources, so the music is heard at the new level at once.
    for (const engine::AudioVoice& v : engine::AudioSystem::Current()->Mixer().Voices())
      EXPECT_FLOAT_EQ(v.volume, v.source->volume);
  }
}

TEST_F(MusicManagerTest, SoundVolumeDoesNotTouchTheMusic) {
  engine::Prefs::SetFloat("SoundVolume", 0.f);
  engine_.Step(0.01f);
  EXPECT_FLOAT_EQ(sources_[0]->volume, 1.f);
}

TEST_F(MusicManagerTest, PauseAndUnPauseActOnEverySource) {
  engine_.Step(0.25f);
  const float before = sources_[0]->GetTime();
  music_->PauseBGMusic();
  for (auto* s : sources_) EXPECT_FALSE(s->IsPlaying());
  // Time passes while paused, so a source still advancing would differ from the earlier reading.
  engine_.Step(0.25f);
  EXPECT_FLOAT_EQ(sources_[0]->GetTime(), before) << "held where it was";
  music_->UnPauseBGMusic();
  for (auto* s : sources_) EXPECT_TRUE(s->IsPlaying());
}

TEST_F(MusicManagerTest, ASecondManagerDoesNotReplaceTheFirst) {
  engine_.Step(0.01f);
  engine::GameObject::Create("Music2")->AddComponent<MusicManager>();
  // Gives the second manager a frame to run before the instance is checked.
  engine_.Step(0.01f);
  EXPECT_EQ(MusicManager::instance.Get(), music_);
}

}  // namespace
}  // namespace stackrunner
