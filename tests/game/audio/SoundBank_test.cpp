#include "game/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClipLibrary.h"

namespace stackrunner {
namespace {

TEST(SoundBank, RegistersEveryClipByNameInTheSharedLibraryOnce) {
  SoundBank::Register();
  engine::AudioClipLibrary& library = engine::AudioClipLibrary::Shared();
  for (const std::string& name : SoundBank::Names()) {
    SCOPED_TRACE(name);
    auto clip = library.Find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), name);
  }
  auto coin = library.Find(SoundBank::kCoin1);
  library.Clear();
  SoundBank::Register();
  EXPECT_EQ(library.Find(SoundBank::kCoin1), coin) << "re-added, not synthesised again";
  EXPECT_EQ(SoundBank::Build("Sounds/Nope"), nullptr);
}

// The registered clips are made on first use (a headless run never synthesises them), and
// make what a fresh Build makes.
TEST(SoundBank, RegisteredClipsKnowTheirLengthAndMakeWhatBuildMakes) {
  SoundBank::Register();
  engine::AudioClipLibrary& library = engine::AudioClipLibrary::Shared();
  for (const std::string& name : SoundBank::Names()) {
    SCOPED_TRACE(name);
    auto registered = library.Find(name);
    auto built = SoundBank::Build(name);
    ASSERT_NE(registered, nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(registered->Frames(), built->Frames());
    EXPECT_EQ(registered->SampleRate(), built->SampleRate());
    EXPECT_EQ(registered->Channels(), built->Channels());
    EXPECT_EQ(registered->Samples(), built->Samples());
  }
}

TEST(SoundBank, PrepareMakesEveryClip) {
  engine::AudioClipLibrary::Shared().Clear();
  SoundBank::Prepare();
  for (const std::string& name : SoundBank::Names()) {
    auto clip = engine::AudioClipLibrary::Shared().Find(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_TRUE(clip->Made()) << name;
  }
}

// Effects are short and soft: below full scale, silent at both ends (no click at start or
// stop), and without sample-to-sample jumps that would sound like a crack.
TEST(SoundBank, EffectsAreShortSoftEdgedAndBelowFullScale) {
  SoundBank::Register();
  for (const std::string& name : SoundBank::Names()) {
    if (name == SoundBank::kMusic) continue;
    SCOPED_TRACE(name);
    auto clip = engine::AudioClipLibrary::Shared().Find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.03f);
    EXPECT_LE(clip->Length(), 2.f);
    EXPECT_GT(clip->Peak(), 0.4f) << "audible";
    EXPECT_LE(clip->Peak(), 0.8f);
    const auto& s = clip->Samples();
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
    float jump = 0.f;
    for (size_t i = 1; i < s.size(); ++i) jump = std::max(jump, std::fabs(s[i] - s[i - 1]));
    EXPECT_LT(jump, 0.3f);
  }
}

TEST(SoundBank, MusicIsAQuietSeamlessLoopOfHalfAMinute) {
  SoundBank::Register();
  auto music = engine::AudioClipLibrary::Shared().Find(SoundBank::kMusic);
  ASSERT_NE(music, nullptr);
  EXPECT_GE(music->Length(), 20.f);
  EXPECT_LE(music->Length(), 40.f);
  EXPECT_LE(music->Peak(), 0.75f);
  const auto& s = music->Samples();
  // The end runs straight into the start, like any two neighbouring samples.
  EXPECT_LT(std::fabs(s.back() - s.front()), 0.05f);
  // Never silent for long: some sound in every second.
  const int rate = music->SampleRate();
  for (int second = 0; second + 1 < static_cast<int>(music->Length()); ++second) {
    float loudest = 0.f;
    for (int i = second * rate; i < (second + 1) * rate; ++i)
      loudest = std::max(loudest, std::fabs(s[static_cast<size_t>(i)]));
    EXPECT_GT(loudest, 0.1f) << "second " << second;
  }
}

}  // namespace
}  // namespace stackrunner
