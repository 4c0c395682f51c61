/*
 * Composes mono sounds by summing tones, noise and existing clips into one float buffer. Each
 * generator turns seconds into sample indices and passes its values to Put, which accumulates them
 * and either drops or wraps indices outside the buffer. The sum may exceed -1..1 until Limited
 * clamps a copy for the clip. Order matters: WrapAround affects only what is added after it, while
 * Gain and Normalize scale only what is already there.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// One cycle of `wave` at phase 0..1, amplitude 1.
float Oscillator(Waveform wave, double phase, float duty) {
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(kTwoPi * phase));
    case Waveform::Square:
      // duty is the part of the cycle spent high: 0.25 gives a quarter at 1 and the rest at -1.
      return phase < duty ? 1.f : -1.f;
    case Waveform::Triangle:
      // Climbs from -1 at phase 0 to 1 at 0.5 and back down, crossing 0 at 0.25 and 0.75.
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Saw:
      return static_cast<float>(2.0 * phase - 1.0);
  }
  return 0.f;
}

// A frequency sweeping over `count` samples from `from` to `to`: geometric between two
// positive ends (one multiplication a sample instead of a pow), else linear. At sample i it
// reads from * (to / from)^(i / count), as a pow would, up to rounding; with equal ends it
// stays exactly `from`.
class Sweep {
 public:
  // The ratio is the count-th root of to / from: 100 to 400 over 2 samples gives 2, so Hz reads
  // 100, 200, 400. A count of 0 skips the division.
  Sweep(double from, double to, long count)
      : from_(from),
        to_(to),
        count_(count),
        geometric_(from > 0.0 && to > 0.0),
        ratio_(geometric_ && count > 0 ? std::pow(to / from, 1.0 / static_cast<double>(count))
                                       : 1.0),
        hz_(from) {}

  double Hz() const { return hz_; }
  bool Constant() const { return from_ == to_; }
  // Moves on to sample `next`.
  void Step(long next) {
    // The geometric branch builds on the previous value, so Step has to be called once per sample,
    // in order; only the linear branch uses `next`.
    if (geometric_)
      hz_ *= ratio_;
    else
      hz_ = from_ + (to_ - from_) * (static_cast<double>(next) / static_cast<double>(count_));
  }

 private:
  double from_;
  double to_;
  long count_;
  bool geometric_;
  double ratio_;
  double hz_;
};

}  // namespace

float Envelope::Level(float t, float length) const {
  if (t < 0.f || t >= length) return 0.f;
  float level;
  if (attack > 0.f && t < attack) {
    level = t / attack;
  } else if (decay > 0.f && t < attack + decay) {
    level = 1.f - (1.f - sustain) * (t - attack) / decay;
  } else {
    level = sustain;
  }
  const float left = length - t;
  // Release multiplies the level of whichever stage is running instead of replacing it, so a sound
  // too short to reach sustain still fades out without a jump.
  if (release > 0.f && left < release) level *= left / release;
  return level;
}

AudioSynth::AudioSynth(float seconds, int sampleRate) : sampleRate_(sampleRate) {
  assert(sampleRate > 0 && "a synth needs a positive sample rate");
  assert(seconds >= 0.f && "a synth buffer cannot be negative in length");
  samples_.assign(static_cast<size_t>(FramesOf(seconds, sampleRate)), 0.f);
}

// Rounds to the nearest frame. BuildOnFirstUse and the constructor both use it, so the length
// promised to the clip matches the buffer the recipe later fills.
int AudioSynth::FramesOf(float seconds, int sampleRate) {
  return static_cast<int>(std::lround(seconds * static_cast<float>(sampleRate)));
}

std::shared_ptr<AudioClip> AudioSynth::BuildOnFirstUse(std::string name, float seconds,
                                                       int sampleRate,
                                                       std::function<void(AudioSynth&)> compose) {
  assert(sampleRate > 0 && "a synth needs a positive sample rate");
  assert(seconds >= 0.f && "a synth buffer cannot be negative in length");
  assert(compose && "a clip made on first use needs something to compose it");
  // compose runs when the samples are first needed, on whichever thread asks, so anything it
  // refers to must still be alive then.
  return std::make_shared<AudioClip>(std::move(name), 1, sampleRate, FramesOf(seconds, sampleRate),
                                     [seconds, sampleRate, compose = std::move(compose)] {
                                       AudioSynth synth(seconds, sampleRate);
                                       compose(synth);
                                       return synth.Limited();
                                     });
}

float AudioSynth::NoteHz(int midiNote) {
  // Twelve notes double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
  return 440.f * std::pow(2.f, static_cast<float>(midiNote - 69) / 12.f);
}

AudioSynth& AudioSynth::WrapAround(bool wrap) {
  wrap_ = wrap;
  return *this;
}

void AudioSynth::Put(long index, float value) {
  const long n = static_cast<long>(samples_.size());
  // Also keeps the modulo below from dividing by zero.
  if (n == 0) return;
  if (index < 0 || index >= n) {
    if (!wrap_) return;
    // A remainder in C++ takes the sign of the dividend, so n is added and the modulo taken again:
    // with n = 10, index -1 becomes 9 and 12 becomes 2.
    index = ((index % n) + n) % n;
  }
  samples_[static_cast<size_t>(index)] += value;
}

AudioSynth& AudioSynth::Add(const SynthTone& tone) {
  const double rate = sampleRate_;
  const long first = std::lround(tone.at * rate);
  const long count = std::lround(tone.seconds * rate);
  // An end frequency of 0 or less means no sweep: the tone holds startHz.
  const double endHz = tone.endHz > 0.f ? tone.endHz : tone.startHz;
  Sweep hz(tone.startHz, endHz, count);
  double phase = 0.0;
  for (long i = 0; i < count; ++i) {
    const float t = static_cast<float>(i / rate);
    const float level = tone.envelope.Level(t, tone.seconds);
    Put(first + i, tone.volume * level * Oscillator(tone.wave, phase, tone.duty));
    // Integrating the frequency keeps the wave continuous through a sweep.
    phase += hz.Hz() / rate;
    // The oscillator shapes expect a phase within one cycle, so 1.25 becomes 0.25; the negative
    // test covers frequencies below zero.
    if (phase >= 1.0 || phase < 0.0) phase -= std::floor(phase);
    hz.Step(i + 1);
  }
  return *this;
}

AudioSynth& AudioSynth::Add(const SynthNoise& noise) {
  const double rate = sampleRate_;
  const long first = std::lround(noise.at * rate);
  const long count = std::lround(noise.seconds * rate);
  // Xorshift can never leave a state of 0, so a zero seed is replaced by a fixed nonzero one.
  uint32_t state = noise.seed != 0 ? noise.seed : 0x9E3779B9u;
  const double endHz = noise.lowpassEndHz > 0.f ? noise.lowpassEndHz : noise.lowpassStartHz;
  Sweep cutoff(noise.lowpassStartHz, endHz, count);
  // The filter's smoothing factor for a cutoff; worked out once when the cutoff holds still.
  const auto alphaOf = [rate](double hz) {
    // A one-pole low-pass: the factor is 0 at 0 Hz and nears 1 as the cutoff rises, so a higher
    // cutoff follows the raw noise more closely.
    return static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate));
  };
  const float steadyAlpha = alphaOf(noise.lowpassStartHz);
  float filtered = 0.f;
  for (long i = 0; i < count; ++i) {
    state ^= state << 13;  // xorshift32: the same noise on every platform
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly and map to -1 up to just below 1.
    float value = static_cast<float>(state >> 8) * (2.f / 16777216.f) - 1.f;
    // A start cutoff of 0 or less leaves the noise unfiltered, whatever the end cutoff is.
    if (noise.lowpassStartHz > 0.f) {
      const float alpha = cutoff.Constant() ? steadyAlpha : alphaOf(cutoff.Hz());
      filtered += alpha * (value - filtered);
      value = filtered;
      cutoff.Step(i + 1);
    }
    const float t = static_cast<float>(i / rate);
    Put(first + i, noise.volume * noise.envelope.Level(t, noise.seconds) * value);
  }
  return *this;
}

// Frames are copied one for one with no resampling, so a clip keeps its pitch only when its rate
// equals the synth's. Reading the samples also makes a clip that was waiting for first use.
AudioSynth& AudioSynth::Mix(const AudioClip& clip, float at, float volume) {
  const long first = std::lround(at * static_cast<double>(sampleRate_));
  const float* in = clip.Samples().data();
  const bool stereo = clip.Channels() == 2;
  for (int f = 0; f < clip.Frames(); ++f) {
    // Averaging the two sides keeps the result within the clip's own range: 1 and 1 stay 1.
    const float mono = stereo ? 0.5f * (in[2 * f] + in[2 * f + 1]) : in[f];
    Put(first + f, volume * mono);
  }
  return *this;
}

AudioSynth& AudioSynth::Gain(float factor) {
  for (float& s : samples_) s *= factor;
  return *this;
}

AudioSynth& AudioSynth::Normalize(float peak) {
  float loudest = 0.f;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  // A silent buffer is left alone, which avoids dividing by zero. A loudest sample of 0.5 with
  // peak 0.8 gives a gain of 1.6.
  if (loudest > 0.f) Gain(peak / loudest);
  return *this;
}

std::vector<float> AudioSynth::Limited() const {
  // Clamps a copy, so the synth keeps its unclamped sum and can be changed and built again.
  std::vector<float> out(samples_);
  for (float& s : out) s = std::clamp(s, -1.f, 1.f);
  return out;
}

std::shared_ptr<AudioClip> AudioSynth::Build(std::string name) const {
  return std::make_shared<AudioClip>(std::move(name), 1, sampleRate_, Limited());
}

}  // namespace engine
