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
      return phase < duty ? 1.f : -1.f;
    case Waveform::Triangle:
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Saw:
      return static_cast<float>(2.0 * phase - 1.0);
  }
  return 0.f;
}

// Frequency at fraction `f` of a sweep: geometric between two positive ends, else linear.
double SweepHz(double from, double to, double f) {
  if (from > 0.0 && to > 0.0) return from * std::pow(to / from, f);
  return from + (to - from) * f;
}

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
  if (release > 0.f && left < release) level *= left / release;
  return level;
}

AudioSynth::AudioSynth(float seconds, int sampleRate) : sampleRate_(sampleRate) {
  assert(sampleRate > 0 && "a synth needs a positive sample rate");
  assert(seconds >= 0.f && "a synth buffer cannot be negative in length");
  samples_.assign(static_cast<size_t>(std::lround(seconds * static_cast<float>(sampleRate))), 0.f);
}

float AudioSynth::NoteHz(int midiNote) {
  return 440.f * std::pow(2.f, static_cast<float>(midiNote - 69) / 12.f);
}

AudioSynth& AudioSynth::WrapAround(bool wrap) {
  wrap_ = wrap;
  return *this;
}

void AudioSynth::Put(long index, float value) {
  const long n = static_cast<long>(samples_.size());
  if (n == 0) return;
  if (index < 0 || index >= n) {
    if (!wrap_) return;
    index = ((index % n) + n) % n;
  }
  samples_[static_cast<size_t>(index)] += value;
}

AudioSynth& AudioSynth::Add(const SynthTone& tone) {
  const double rate = sampleRate_;
  const long first = std::lround(tone.at * rate);
  const long count = std::lround(tone.seconds * rate);
  const double endHz = tone.endHz > 0.f ? tone.endHz : tone.startHz;
  double phase = 0.0;
  for (long i = 0; i < count; ++i) {
    const float t = static_cast<float>(i / rate);
    const float level = tone.envelope.Level(t, tone.seconds);
    Put(first + i, tone.volume * level * Oscillator(tone.wave, phase, tone.duty));
    // Integrating the frequency keeps the wave continuous through a sweep.
    phase += SweepHz(tone.startHz, endHz, static_cast<double>(i) / count) / rate;
    phase -= std::floor(phase);
  }
  return *this;
}

AudioSynth& AudioSynth::Add(const SynthNoise& noise) {
  const double rate = sampleRate_;
  const long first = std::lround(noise.at * rate);
  const long count = std::lround(noise.seconds * rate);
  uint32_t state = noise.seed != 0 ? noise.seed : 0x9E3779B9u;
  const double endHz = noise.lowpassEndHz > 0.f ? noise.lowpassEndHz : noise.lowpassStartHz;
  float filtered = 0.f;
  for (long i = 0; i < count; ++i) {
    state ^= state << 13;  // xorshift32: the same noise on every platform
    state ^= state >> 17;
    state ^= state << 5;
    float value = static_cast<float>(state >> 8) * (2.f / 16777216.f) - 1.f;
    if (noise.lowpassStartHz > 0.f) {
      const double cutoff = SweepHz(noise.lowpassStartHz, endHz, static_cast<double>(i) / count);
      const float alpha = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / rate));
      filtered += alpha * (value - filtered);
      value = filtered;
    }
    const float t = static_cast<float>(i / rate);
    Put(first + i, noise.volume * noise.envelope.Level(t, noise.seconds) * value);
  }
  return *this;
}

AudioSynth& AudioSynth::Mix(const AudioClip& clip, float at, float volume) {
  const long first = std::lround(at * static_cast<double>(sampleRate_));
  for (int f = 0; f < clip.Frames(); ++f) {
    const float mono =
        clip.Channels() == 2 ? 0.5f * (clip.Sample(f, 0) + clip.Sample(f, 1)) : clip.Sample(f, 0);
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
  if (loudest > 0.f) Gain(peak / loudest);
  return *this;
}

std::shared_ptr<AudioClip> AudioSynth::Build(std::string name) const {
  std::vector<float> out(samples_);
  for (float& s : out) s = std::clamp(s, -1.f, 1.f);
  return std::make_shared<AudioClip>(std::move(name), 1, sampleRate_, std::move(out));
}

}  // namespace engine
