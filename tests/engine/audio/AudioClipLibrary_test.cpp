/*
 * Checks how clips are looked up by name, both those added in code and WAV files read from a
 * content folder. Clips are compared by pointer, so a repeated lookup has to give the very same
 * object. Failed lookups are told apart by what they log.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSynth.h"
#include "engine/platform/Log.h"
#include "tests/engine/audio/WavTestFile.h"

namespace engine {
namespace {

TEST(AudioClipLibrary, FindsRegisteredClipsByName) {
  AudioClipLibrary library;
  auto coin = AudioSynth(0.1f).Add(SynthTone{.startHz = 988.f}).Build("Sounds/Coin");
  library.Add(coin);
  library.Add(coin, "Sounds/CoinAlias");
  EXPECT_EQ(library.Get("Sounds/Coin"), coin);
  EXPECT_EQ(library.Find("Sounds/CoinAlias"), coin);
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"Sounds/Coin", "Sounds/CoinAlias"}));

  // Find has to come before Get here: it fails silently, while Get logs an error, after which the
  // log would no longer be empty.
  LogCapture log;
  EXPECT_EQ(library.Find("Sounds/Nope"), nullptr);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(library.Get("Sounds/Nope"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Audio: [Sounds/Nope] not found, using no clip"), 1);
}

TEST(AudioClipLibrary, LoadsWavNamesFromTheContentFolderOnce) {
  wav_test::TempFolder folder;
  folder.Write("hit.wav", wav_test::Bytes(wav_test::Encoding::Pcm16, 1, 8000, {0.5f, -0.5f}));
  // Four bytes of plain text, so the file exists but cannot be parsed, which gives a null clip and
  // one logged error.
  folder.Write("bad.wav", {'n', 'o', 'p', 'e'});
  AudioClipLibrary library;
  library.SetContentRoot(folder.Path());
  auto hit = library.Get("hit.wav");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Name(), "hit.wav");
  EXPECT_EQ(library.Get("hit.wav"), hit) << "kept after the first load";

  LogCapture log;
  EXPECT_EQ(library.Get("bad.wav"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "bad.wav] is not a WAV file"), 1);
}

}  // namespace
}  // namespace engine
