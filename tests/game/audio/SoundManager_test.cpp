/*
 * Checks which clips SoundManager starts, on which source and at what volume, by reading the
 * voices in the audio mixer instead of listening to output. The fixture puts a differently named
 * clip in every clip slot, so a test can tell from a voice's clip name which method started it.
 * Volume comes from the "SoundVolume" preference in a throwaway store. Tests that need the manager
 * started either call Start themselves or step the engine; the others call the play methods right
 * after construction.
 */
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

// The samples are all the same, so the name is the only thing that tells two clips apart.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
  return std::make_shared<engine::AudioClip>(name, 1, 1000, std::vector<float>(1000, 0.25f));
}

// A SoundManager on an object with two effect sources and a clip per field.
class SoundManagerTest : public ::testing::Test {
 protected:
  // Only wires the object; Start has not run when this returns. A test that relies on
  // SoundManager::instance or on the saved volume has to trigger it first.
  SoundManagerTest() {
    engine::GameObject* host = engine::GameObject::Create("Sound");
    fx_ = host->AddComponent<engine::AudioSource>();
    fx1_ = host->AddComponent<engine::AudioSource>();
    sound_ = host->AddComponent<SoundManager>();
    sound_->audioFX = fx_;
    sound_->audioFX1 = fx1_;
    sound_->click = Clip("click");
    sound_->colectCube = {Clip("cube0"), Clip("cube1"), Clip("cube2"), Clip("cube3")};
    sound_->dropCube = Clip("dropCube");
    sound_->magnet = Clip("magnet");
    sound_->win = Clip("win");
    sound_->lose = Clip("lose");
    sound_->checkPoint = Clip("checkPoint");
    sound_->coin = {Clip("coin0"), Clip("coin1"), Clip("coin2")};
    sound_->shootball = Clip("shootball");
    sound_->dropBox = Clip("dropBox");
  }

  const std::vector<engine::AudioVoice>& Voices() {
    return engine::AudioSystem::Current()->Mixer().Voices();
  }
  // Names of the clips playing as one-shots on audioFX, in start order.
  std::vector<std::string> FxOneShots() {
    std::vector<std::string> names;
    // Voices of other sources, and voices that are not one-shots, are skipped, so an empty result
    // does not prove silence.
    for (const engine::AudioVoice& v : Voices())
      if (v.oneShot && v.source.Get() == fx_) names.push_back(v.clip->Name());
    return names;
  }

  // Declared before engine_, so the store is current before the engine exists and is still there
  // while the engine is torn down.
  game_test::TestSaves saves_;
  engine::Engine engine_;
  engine::AudioSource* fx_;
  engine::AudioSource* fx1_;
  SoundManager* sound_;
};

TEST_F(SoundManagerTest, StartTakesTheInstanceAndAppliesTheSavedVolumeToBothSources) {
  struct Case {
    const char* name;
    std::function<void()> save;
    float volume;
  };
  const std::vector<Case> cases = {
      {"absent", [] {}, 1.f},
      {"silent", [] { engine::Prefs::SetFloat("SoundVolume", 0.f); }, 0.f},
      {"lowered", [] { engine::Prefs::SetFloat("SoundVolume", 0.4f); }, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the value of the previous case; without this a leftover volume could hide a wrong
    // default.
    engine::Prefs::DeleteAll();
    c.save();
    // No case expects 0.123, so a source that Start leaves untouched fails the check.
    fx_->volume = fx1_->volume = 0.123f;
    sound_->Start();
    EXPECT_EQ(SoundManager::instance.Get(), sound_);
    EXPECT_FLOAT_EQ(fx_->volume, c.volume);
    EXPECT_FLOAT_EQ(fx1_->volume, c.volume);
  }
}

TEST_F(SoundManagerTest, SetVolumeAfterASliderChangeIsHeardOnTheNextEffect) {
  engine_.Step(0.01f);  // Start: volume 1
  engine::Prefs::SetFloat("SoundVolume", 0.3f);
  // Start has already applied volume 1, so 0.3 on the win voice shows that the store was read
  // again.
  sound_->SetVolume();
  sound_->PlayWin();
  engine_.Step(0.01f);
  // Must be an ASSERT: with no voice playing, back() on the next line would read an empty vector.
  ASSERT_EQ(FxOneShots(), std::vector<std::string>{"win"});
  EXPECT_FLOAT_EQ(Voices().back().volume, 0.3f);
}

TEST_F(SoundManagerTest, EachEffectPlaysItsClipAsAOneShotOnAudioFX) {
  struct Case {
    void (SoundManager::*play)();
    const char* clip;
  };
  const std::vector<Case> cases = {
      {&SoundManager::PlayClick, "click"},
      {&SoundManager::PlayDropCube, "dropCube"},
      {&SoundManager::PlayMagnet, "magnet"},
      {&SoundManager::PlayCheckPoint, "checkPoint"},
      {&SoundManager::PlayWin, "win"},
      {&SoundManager::PlayLose, "lose"},
      {&SoundManager::PlayShootBall, "shootball"},
      {&SoundManager::PlayDropBox, "dropBox"},
  };
  std::vector<std::string> expected;
  // No step is taken between the calls, so the voices pile up and their order is the call order.
  for (const Case& c : cases) {
    (sound_->*c.play)();
    expected.push_back(c.clip);
  }
  sound_->PlayCustomAudio(Clip("custom"));
  expected.push_back("custom");
  EXPECT_EQ(FxOneShots(), expected) << "all overlap on audioFX; nothing on audioFX1";
  for (const engine::AudioVoice& v : Voices()) EXPECT_NE(v.source.Get(), fx1_);
}

TEST_F(SoundManagerTest, RandomEffectsDrawFromTheFirstClipsOnly) {
  // A fixed seed makes the draws the same on every run.
  engine::Random::Seed(7);
  std::set<std::string> cubes, coins;
  // With even draws over three clips, one given clip is missed 60 times in a row with a chance of
  // (2/3)^60, far below one in a billion.
  for (int i = 0; i < 60; ++i) {
    sound_->PlayCollectCube();
    sound_->PlayCoin();
  }
  // rfind at position 0 is a prefix test. Every other name lands in coins, so a stray effect would
  // fail the coin check.
  for (const std::string& name : FxOneShots())
    (name.rfind("cube", 0) == 0 ? cubes : coins).insert(name);
  // The fixture holds four cube clips and three coin clips, so cube3 and coin2, the last of each
  // list, must not turn up.
  EXPECT_EQ(cubes, (std::set<std::string>{"cube0", "cube1", "cube2"}));
  EXPECT_EQ(coins, (std::set<std::string>{"coin0", "coin1"}));
}

TEST_F(SoundManagerTest, TwoCubesInOneFramePlayTwoOverlappingSounds) {
  sound_->PlayCollectCube();
  sound_->PlayCollectCube();
  EXPECT_EQ(FxOneShots().size(), 2u);
}

TEST_F(SoundManagerTest, ASecondManagerKeepsTheFirstAsInstanceAndOnlySetsItsOwnVolume) {
  // Lets the first manager start and take the instance, at volume 1, before the second one exists.
  engine_.Step(0.01f);
  engine::GameObject* other = engine::GameObject::Create("Sound2");
  auto* otherFx = other->AddComponent<engine::AudioSource>();
  auto* second = other->AddComponent<SoundManager>();
  second->audioFX = otherFx;
  engine::Prefs::SetFloat("SoundVolume", 0.5f);
  engine_.Step(0.01f);
  EXPECT_EQ(SoundManager::instance.Get(), sound_);
  EXPECT_TRUE(other->ActiveSelf()) << "it does not destroy itself";
  EXPECT_FLOAT_EQ(otherFx->volume, 0.5f);
  EXPECT_FLOAT_EQ(fx_->volume, 1.f);
}

TEST_F(SoundManagerTest, MissingSourceOrClipsPlayNothing) {
  // Draws cover three entries but one is left, so indices 1 and 2 point past the end.
  sound_->colectCube.resize(1);
  sound_->PlayCollectCube();  // may draw an index past the list: logged, silent
  sound_->audioFX = nullptr;
  sound_->PlayWin();
  // Passes for no sound or for cube0, since the draw decides which; a "win" voice would fail.
  for (const std::string& name : FxOneShots()) EXPECT_EQ(name, "cube0");
}

}  // namespace
}  // namespace stackrunner
