/*
 * Writes WAV bytes into a temporary folder, loads them with LoadWav and checks the clip or the
 * logged error. Good files must give back their samples, layout and rate without logging anything.
 * Bad files are made by cutting or patching the bytes of a good one, and must yield a null clip
 * and an error naming the path.
 */
#include "engine/audio/Wav.h"

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "tests/engine/audio/WavTestFile.h"

namespace engine {
namespace {

using wav_test::Encoding;

TEST(Wav, RoundTripsEveryEncodingAndLayout) {
  const std::vector<float> samples = {0.f, 0.5f, -0.5f, 0.25f, 1.f, -1.f, 0.125f, -0.75f};
  struct Case {
    const char* what;
    Encoding encoding;
    int channels;
    int rate;
    // One 16-bit step for PCM, since storing rounds the sample; 0 for float, whose bits must come
    // back unchanged.
    float tolerance;
  } cases[] = {
      {"16-bit mono", Encoding::Pcm16, 1, 22050, 1.f / 32767.f},
      {"16-bit stereo", Encoding::Pcm16, 2, 44100, 1.f / 32767.f},
      {"float mono", Encoding::Float32, 1, 48000, 0.f},
      {"float stereo", Encoding::Float32, 2, 8000, 0.f},
      {"extensible 16-bit stereo", Encoding::ExtensiblePcm16, 2, 44100, 1.f / 32767.f},
  };
  wav_test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path =
        folder.Write("clip.wav", wav_test::Bytes(c.encoding, c.channels, c.rate, samples));
    LogCapture log;
    auto clip = LoadWav(path, "Sounds/Test");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(clip->Name(), "Sounds/Test");
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->SampleRate(), c.rate);
    // Eight interleaved values make 8 mono or 4 stereo frames.
    EXPECT_EQ(clip->Frames(), 8 / c.channels);
    for (size_t i = 0; i < samples.size(); ++i)
      EXPECT_NEAR(clip->Samples()[i], samples[i], c.tolerance) << "sample " << i;
    if (c.channels == 2) {
      // Frame 1, channel 1 is interleaved index 1 * 2 + 1 = 3, which holds 0.25.
      EXPECT_NEAR(clip->Sample(1, 1), 0.25f, c.tolerance);
    }
  }
}

TEST(Wav, BadFileLogsItsNameAndWhatIsWrong) {
  const std::vector<uint8_t> good = wav_test::Bytes(Encoding::Pcm16, 1, 8000, {0.1f, 0.2f});
  // The data chunk still declares 4 bytes, but 2 are left.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 2);
  std::vector<uint8_t> eightBit = good;
  // The RIFF header takes 12 bytes and the chunk header 8, so this is byte 14 of the fmt data. The
  // value is little-endian, so changing its low byte turns 16 into 8. The channel count below sits
  // at 12 + 8 + 2 = 22.
  eightBit[34] = 8;  // bits per sample of the fmt chunk
  std::vector<uint8_t> sixChannels = good;
  sixChannels[22] = 6;
  // 12 + 8 + 16 bytes of fmt data end at 36, just before the LIST chunk.
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);  // RIFF header and fmt only
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"not a WAV", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "is not a WAV file"},
      {"truncated", truncated, "chunk \"data\" runs past the end of the file"},
      {"8-bit", eightBit, "16-bit PCM or 32-bit float samples expected, found format 1 with 8"},
      {"6 channels", sixChannels, "1 or 2 channels expected, found 6"},
      {"no data", noData, "has no data chunk"},
  };
  wav_test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.Write("bad.wav", c.bytes);
    // A fresh capture per case keeps one file's errors out of the next count.
    LogCapture log;
    EXPECT_EQ(LoadWav(path), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Audio: [" + path + "] " + c.message), 1)
        << (log.Entries().empty() ? "nothing logged" : log.Entries()[0].message);
    EXPECT_TRUE(log.Contains("using no clip"));
  }
  LogCapture log;
  EXPECT_EQ(LoadWav("/nonexistent/boom.wav"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Audio: [/nonexistent/boom.wav] cannot be read"), 1);
}

}  // namespace
}  // namespace engine
