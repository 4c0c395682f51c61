/*
 * Drives AudioSource through a live Engine in quarter-second steps and reads the result back from
 * the mixer's voice list. A call such as Play or PlayOneShot adds voices at once, and Engine::Step
 * then moves their positions and drops the finished ones. Most tests install no backend, so voices
 * advance in time without being mixed; the later ones pass a backend to SetBackend to check
 * mixing, deferred clips and a failed start. The voices belong to the current AudioSystem, so
 * sources on different objects share one list.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr float kFrame = 0.25f;  // exact in binary

// Every sample has the same value, so an expected output level is just that value times the
// volumes, wherever the clip is read. The length is seconds * rate samples: Constant(10.f) holds
// 10000.
std::shared_ptr<AudioClip> Constant(float seconds, float value = 0.5f, int rate = 1000) {
  return std::make_shared<AudioClip>(
      "tone", 1, rate, std::vector<float>(static_cast<size_t>(seconds * rate), value));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    GameObject* go = GameObject::Create("speaker");
    source_ = go->AddComponent<AudioSource>();
  }
  AudioMixer& Mixer() { return AudioSystem::Current()->Mixer(); }
  const std::vector<AudioVoice>& Voices() { return Mixer().Voices(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kFrame);
  }

  // Members are initialised before the constructor body runs, so the engine already exists when
  // the body creates the speaker object.
  Engine engine_;
  AudioSource* source_;
};

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
  const auto music = Constant(10.f);
  const auto coin = Constant(1.f);
  source_->clip = music;
  source_->loop = true;
  source_->Play();
  source_->PlayOneShot(coin);
  source_->PlayOneShot(coin, 0.5f);  // the same frame: two coins at once
  // Voices are listed in the order they were started: index 0 is the main clip, 1 and 2 are the
  // coins. The index checks below rely on that order.
  ASSERT_EQ(Voices().size(), 3u);
  EXPECT_EQ(Mixer().CountPlaying(coin.get()), 2);
  EXPECT_FALSE(Voices()[0].oneShot);
  EXPECT_TRUE(Voices()[0].loop);
  EXPECT_TRUE(Voices()[1].oneShot && Voices()[2].oneShot);
  EXPECT_FALSE(Voices()[1].loop);
  EXPECT_EQ(Voices()[2].volume, 0.5f);

  // Five steps make 1.25 s, past the coin's 1 s and well short of the music's 10 s.
  Frames(5);  // the one-shots end after a second; the music goes on
  ASSERT_EQ(Voices().size(), 1u);
  EXPECT_EQ(Voices()[0].clip, music);
  source_->Play();  // restarts the main clip instead of adding one
  ASSERT_EQ(Voices().size(), 1u);
  EXPECT_EQ(source_->GetTime(), 0.f);
  source_->Stop();
  EXPECT_TRUE(Voices().empty());
  EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, EverySoundFollowsTheSourceVolumeAtOnce) {
  source_->volume = 0.8f;
  source_->PlayOneShot(Constant(5.f), 0.5f);
  // A one-shot's own scale multiplies the source volume: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(Voices()[0].volume, 0.4f);
  source_->volume = 0.3f;  // a slider moved while the sound plays
  float out[2];
  // No step runs between the volume change and this call, so the expected 0.3 shows that mixing
  // takes the source's present volume, not the one at the start of the shot.
  Mixer().Mix(out, 1, 1000);
  EXPECT_FLOAT_EQ(out[0], 0.5f * 0.3f * 0.5f);
  source_->mute = true;
  Frames(1);
  // Silence must not remove the voice: it stays in the list at volume 0, whether through mute or
  // through a zero source volume.
  EXPECT_EQ(Voices()[0].volume, 0.f);
  EXPECT_TRUE(source_->IsPlaying()) << "muted sound keeps time";
  source_->mute = false;
  source_->volume = 0.f;
  Frames(1);
  EXPECT_EQ(Voices()[0].volume, 0.f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseResumesFromIt) {
  source_->clip = Constant(10.f);
  source_->Play();
  source_->PlayOneShot(Constant(10.f));
  Frames(2);
  EXPECT_FLOAT_EQ(source_->GetTime(), 0.5f);
  source_->Pause();
  EXPECT_FALSE(source_->IsPlaying());
  // These four steps would add 1 s if the pause did not hold. The single step after UnPause then
  // goes from 0.5 to 0.75.
  Frames(4);
  EXPECT_FLOAT_EQ(source_->GetTime(), 0.5f);
  EXPECT_DOUBLE_EQ(Voices()[1].Time(), 0.5) << "one-shots pause with their source";
  source_->UnPause();
  Frames(1);
  EXPECT_FLOAT_EQ(source_->GetTime(), 0.75f);
  EXPECT_TRUE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsAndAClipWithoutLoopEnds) {
  source_->clip = Constant(1.f);
  source_->loop = true;
  source_->Play();
  Frames(5);
  EXPECT_TRUE(source_->IsPlaying());
  // 1.25 s played on a 1 s clip wraps to 0.25.
  EXPECT_FLOAT_EQ(source_->GetTime(), 0.25f);
  source_->loop = false;
  // Clearing loop affects the voice already playing. Three steps take it from 0.25 to exactly 1.0,
  // and reaching the length counts as the end.
  Frames(3);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioSourceTest, PlaysInRealTimeWhileTheGameIsPaused) {
  source_->clip = Constant(10.f);
  source_->Play();
  // A zero time scale stops game time, yet two steps still move the voice by 2 * 0.25 s.
  Time::SetTimeScale(0.f);
  Frames(2);
  EXPECT_FLOAT_EQ(source_->GetTime(), 0.5f);
}

TEST_F(AudioSourceTest, ActivationPlaysAndDeactivationOrDestructionStops) {
  GameObject* go = GameObject::Create("music");
  // The object is inactive while the source is set up, so the clip and loop flag are in place when
  // activation starts playback.
  go->SetActive(false);
  auto* music = go->AddComponent<AudioSource>();
  music->clip = Constant(10.f);
  music->loop = true;
  go->SetActive(true);
  EXPECT_TRUE(music->IsPlaying()) << "playOnAwake";
  go->SetActive(false);
  EXPECT_TRUE(Voices().empty());
  go->SetActive(true);
  source_->PlayOneShot(Constant(10.f));
  Object::Destroy(go);
  // The voices are checked after a step, so the test does not demand that they vanish inside
  // Destroy itself. The other one-shot lasts 10 s and cannot have run out by then.
  Frames(1);
  ASSERT_EQ(Voices().size(), 1u) << "only the other source's sound is left";
  EXPECT_EQ(Voices()[0].source.Get(), source_);
}

TEST_F(AudioSourceTest, MissingClipsWarnAndPlayNothing) {
  LogCapture log;
  source_->Play();
  source_->PlayOneShot(nullptr);
  EXPECT_TRUE(Voices().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio: [speaker] Play with no clip"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio: [speaker] PlayOneShot with no clip"), 1);
}

TEST_F(AudioSourceTest, BackendPullsRealTimeFramesFromTheMixer) {
  auto backend = std::make_unique<NullAudioBackend>();
  // Taken before the move, which leaves the unique_ptr empty; the test needs it to read the
  // counters afterwards.
  NullAudioBackend* output = backend.get();
  ASSERT_TRUE(AudioSystem::Current()->SetBackend(std::move(backend), 8000));
  source_->volume = 0.5f;
  source_->clip = Constant(10.f, 0.8f);
  source_->Play();
  Frames(2);
  // 0.5 s at the output rate of 8000 is 4000 frames, although the clip itself has 1000 samples per
  // second. The peak is 0.8 * 0.5 = 0.4.
  EXPECT_EQ(output->FramesMixed(), 4000);
  EXPECT_FLOAT_EQ(output->LastPeak(), 0.4f);
  EXPECT_FLOAT_EQ(source_->GetTime(), 0.5f) << "positions move by what was mixed";
}

// With no output (a headless game) the voices only move in time; a clip made on first use
// is made by the first mix that plays it aloud.
TEST_F(AudioSourceTest, ClipsMadeOnFirstUseAreMadeOnlyWhenMixed) {
  int made = 0;
  // The frame count is given up front, so the length (10000 / 1000 = 10 s) is known and the
  // position can advance before any sample exists.
  source_->clip = std::make_shared<AudioClip>("later", 1, 1000, 10000, [&made] {
    ++made;
    return std::vector<float>(10000, 0.8f);
  });
  source_->Play();
  Frames(2);
  EXPECT_FLOAT_EQ(source_->GetTime(), 0.5f);
  EXPECT_EQ(made, 0) << "nothing heard, nothing synthesised";

  auto backend = std::make_unique<NullAudioBackend>();
  NullAudioBackend* output = backend.get();
  ASSERT_TRUE(AudioSystem::Current()->SetBackend(std::move(backend), 8000));
  Frames(1);
  EXPECT_EQ(made, 1);
  EXPECT_FLOAT_EQ(output->LastPeak(), 0.8f);
  EXPECT_FLOAT_EQ(source_->GetTime(), 0.75f);
}

// An output whose device cannot be opened.
class NoDevice : public AudioBackend {
 public:
  bool Start(int) override { return false; }
  void Stop() override {}
  void Update(AudioMixer&, float) override { ADD_FAILURE() << "a failed backend is not used"; }
};

TEST_F(AudioSourceTest, WithoutADeviceTheGameRunsMuted) {
  LogCapture log;
  EXPECT_FALSE(AudioSystem::Current()->SetBackend(std::make_unique<NoDevice>()));
  EXPECT_EQ(log.Count(LogLevel::Warning, "running muted"), 1);
  EXPECT_EQ(AudioSystem::Current()->Backend(), nullptr);
  source_->clip = Constant(10.f);
  source_->Play();
  Frames(1);
  EXPECT_FLOAT_EQ(source_->GetTime(), 0.25f);
}

}  // namespace
}  // namespace engine
