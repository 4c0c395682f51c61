/*
 * Renders tones and noise with AudioSynth and measures the sample buffers instead of comparing
 * them with stored audio. Layers are added to a buffer of fixed length, optionally normalised or
 * amplified, and Build turns the result into a clip. Pitch is measured by counting zero crossings,
 * silence by energy over a sample range, and dullness by the change between neighbouring samples.
 * Sample indices in the checks are times multiplied by the sample rate.
 */
#include "engine/audio/AudioSynth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// A wave that starts at zero and rises has no negative sample before it, so its first rise is not
// counted. Callers therefore allow a difference of 2.
int UpwardZeroCrossings(const std::vector<float>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0.f && s[i] >= 0.f) ++n;
  return n;
}

// Sums squares over the half-open range from..to, so positive and negative samples cannot cancel
// out and hide a sound.
float Energy(const std::vector<float>& s, size_t from, size_t to) {
  float e = 0.f;
  for (size_t i = from; i < to; ++i) e += s[i] * s[i];
  return e;
}

TEST(AudioSynth, ToneHasItsLengthLevelAndPlace) {
  AudioSynth synth(0.5f, 8000);
  synth.Add(SynthTone{.startHz = 440.f, .at = 0.1f, .seconds = 0.2f, .volume = 0.5f});
  auto clip = synth.Build("Sounds/Beep");
  EXPECT_EQ(clip->Name(), "Sounds/Beep");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frames(), 4000);
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_NEAR(clip->Peak(), 0.5f, 0.01f);
  const auto& s = clip->Samples();
  // At 8000 Hz the tone starts at 0.1 * 8000 = 800 and ends at (0.1 + 0.2) * 8000 = 2400.
  EXPECT_EQ(Energy(s, 0, 800), 0.f) << "silent before its start";
  EXPECT_EQ(Energy(s, 2400, 4000), 0.f) << "silent after its end";
  EXPECT_GT(Energy(s, 800, 2400), 0.f);

  synth.Normalize(0.8f);
  EXPECT_NEAR(synth.Build("loud")->Peak(), 0.8f, 1e-5f);
  // Gain works on the buffer already normalised to 0.8, which gives a peak of 3.2; the clip from
  // Build is limited to 1.
  synth.Gain(4.f);
  EXPECT_FLOAT_EQ(synth.Build("limited")->Peak(), 1.f) << "the built clip stays in -1..1";
}

TEST(AudioSynth, FrequenciesAndSweepsHaveTheirCycles) {
  // An end frequency of 0 means no sweep: the tone keeps its start frequency. The sweep from 100
  // to 400 Hz runs 300 / 1.386, about 216 cycles, and the falling one 1750 / 2.079, about 842.
  struct Case {
    Waveform wave;
    float from;
    float to;
    double cycles;  // over one second
  } cases[] = {
      {Waveform::Sine, 440.f, 0.f, 440.0},
      {Waveform::Square, 220.f, 0.f, 220.0},
      {Waveform::Triangle, 330.f, 0.f, 330.0},
      {Waveform::Saw, 110.f, 0.f, 110.0},
      // An exponential sweep runs (to - from) / ln(to / from) cycles.
      {Waveform::Sine, 100.f, 400.f, 300.0 / std::log(4.0)},
      {Waveform::Triangle, 2000.f, 250.f, 1750.0 / std::log(8.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wave));
    AudioSynth synth(1.f);
    synth.Add(SynthTone{.wave = c.wave, .startHz = c.from, .endHz = c.to, .seconds = 1.f});
    EXPECT_NEAR(UpwardZeroCrossings(synth.Samples()), c.cycles, 2.0);
  }
  EXPECT_FLOAT_EQ(AudioSynth::NoteHz(69), 440.f);
  // Twelve notes up doubles the frequency, and note 60, nine below 69, is 440 * 2^(-9/12).
  EXPECT_FLOAT_EQ(AudioSynth::NoteHz(81), 880.f);
  EXPECT_NEAR(AudioSynth::NoteHz(60), 261.63f, 0.01f);
}

// A sweep ends at its end frequency: the last 0.1 s of a 1 s sweep from 200 Hz to 1600 Hz
// runs 1600 / ln 8 * (1 - 2^-0.3), about 144 cycles (one that lagged behind its sweep would
// run fewer, one stuck at its start 20).
TEST(AudioSynth, SweepsReachTheirEndFrequency) {
  AudioSynth synth(1.f, 48000);
  synth.Add(SynthTone{.startHz = 200.f, .endHz = 1600.f, .seconds = 1.f});
  const std::vector<float>& s = synth.Samples();
  // 4800 samples at 48000 Hz are the last 0.1 s. The sweep enters it at 1600 * 2^-0.3, about 1300
  // Hz.
  const std::vector<float> tail(s.end() - 4800, s.end());
  EXPECT_NEAR(UpwardZeroCrossings(tail), 1600.0 / std::log(8.0) * (1.0 - std::pow(2.0, -0.3)), 2.0);
}

TEST(AudioSynth, ClipBuiltOnFirstUseHasTheSamplesOfABuiltOne) {
  // Both clips run this same recipe, so their samples can be compared for exact equality. The
  // square tone ends at 0.3 s in a 0.25 s buffer, which brings the wrap-around into play, and
  // Normalize comes last so that it sees the sum of the layers.
  const auto compose = [](AudioSynth& s) {
    s.WrapAround();
    s.Add(SynthTone{.wave = Waveform::Sine, .startHz = 900.f, .endHz = 300.f, .seconds = 0.2f});
    s.Add(SynthTone{.wave = Waveform::Square, .startHz = 220.f, .at = 0.1f, .seconds = 0.2f});
    s.Add(SynthNoise{.seconds = 0.15f, .lowpassStartHz = 3000.f, .lowpassEndHz = 200.f});
    s.Normalize(0.7f);
  };
  AudioSynth eager(0.25f, 8000);
  compose(eager);
  const auto built = eager.Build("Sounds/Now");
  const auto later = AudioSynth::BuildOnFirstUse("Sounds/Later", 0.25f, 8000, compose);

  // Must be asked before Samples(), which needs the samples and so has them made.
  EXPECT_FALSE(later->Made());
  EXPECT_EQ(later->Name(), "Sounds/Later");
  EXPECT_EQ(later->Channels(), 1);
  EXPECT_EQ(later->SampleRate(), 8000);
  EXPECT_EQ(later->Frames(), built->Frames());
  EXPECT_EQ(AudioSynth::FramesOf(0.25f, 8000), 2000);
  EXPECT_EQ(later->Samples(), built->Samples());
}

TEST(AudioSynth, EnvelopeShapesTheLevel) {
  // For a length of 1 s the level rises until 0.1, falls to 0.5 by 0.2, holds until 0.8 and
  // reaches 0 at 1.0: the release lies inside the length. Halfway through the decay, at 0.15, it
  // is 0.75; halfway through the release, at 0.9, it is 0.25.
  const Envelope e{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f};
  struct Case {
    float t;
    float want;
  } cases[] = {{-0.1f, 0.f}, {0.f, 0.f},    {0.05f, 0.5f}, {0.1f, 1.f}, {0.15f, 0.75f},
               {0.5f, 0.5f}, {0.9f, 0.25f}, {1.f, 0.f},    {1.2f, 0.f}};
  for (const Case& c : cases) EXPECT_NEAR(e.Level(c.t, 1.f), c.want, 1e-5f) << "t " << c.t;
}

TEST(AudioSynth, WrapAroundCarriesTheTailToTheStartOfALoop) {
  // Ends at 1.2 s, so 0.2 s (1600 samples) lies beyond the 1 s buffer. Without wrapping it is cut
  // off; with it, it lands in samples 0 to 1600.
  const SynthTone late{.startHz = 200.f, .at = 0.9f, .seconds = 0.3f};
  AudioSynth plain(1.f, 8000);
  plain.Add(late);
  AudioSynth loop(1.f, 8000);
  loop.WrapAround().Add(late);
  EXPECT_EQ(Energy(plain.Samples(), 0, 1600), 0.f);
  EXPECT_GT(Energy(loop.Samples(), 0, 1500), 0.f);
  EXPECT_EQ(Energy(loop.Samples(), 1700, 7200), 0.f);
}

TEST(AudioSynth, NoiseIsSeededAndTheFilterDullsIt) {
  const auto noise = [](uint32_t seed, float lowpass) {
    AudioSynth s(0.25f, 8000);
    s.Add(SynthNoise{.seconds = 0.25f, .volume = 0.5f, .lowpassStartHz = lowpass, .seed = seed});
    return s.Samples();
  };
  // A lowpass of 0 leaves the noise unfiltered, which makes it the baseline for the 300 Hz case
  // below.
  EXPECT_EQ(noise(3, 0.f), noise(3, 0.f));
  EXPECT_NE(noise(3, 0.f), noise(4, 0.f));
  // Sample-to-sample change measures the high frequencies.
  const auto roughness = [](const std::vector<float>& s) {
    float r = 0.f;
    for (size_t i = 1; i < s.size(); ++i) r += std::fabs(s[i] - s[i - 1]);
    return r;
  };
  EXPECT_LT(roughness(noise(3, 300.f)), roughness(noise(3, 0.f)) * 0.3f);
}

TEST(AudioSynth, MixesClipsIn) {
  // Ten samples of one square cycle. With no attack the first sample is already at full level, so
  // mixing at 0.05 s with gain 0.5 puts 0.5 at index 50 and leaves 49 untouched.
  auto click = AudioSynth(0.01f, 1000)
                   .Add(SynthTone{.wave = Waveform::Square,
                                  .startHz = 100.f,
                                  .seconds = 0.01f,
                                  .volume = 1.f,
                                  .envelope = {.attack = 0.f, .release = 0.f}})
                   .Build("click");
  AudioSynth track(0.1f, 1000);
  track.Mix(*click, 0.05f, 0.5f);
  EXPECT_FLOAT_EQ(track.Samples()[50], 0.5f);
  EXPECT_EQ(track.Samples()[49], 0.f);
}

}  // namespace
}  // namespace engine
