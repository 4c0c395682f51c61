#pragma once
/// AudioSynth: makes sound clips in code, so the game's sounds need no sample files — clicks,
/// pickup chirps, coins, whooshes, a looping music track.
///
/// Design
/// - A synth is a mono buffer of a fixed length; tones, noise and other clips are mixed into
///   it at a start time, then Build makes the clip.
/// - A tone is one oscillator (sine, square, triangle or saw) whose frequency sweeps from
///   startHz to endHz over the tone (exponentially, so a sweep sounds even in pitch), shaped
///   by an envelope. Noise is white noise from its own seeded generator, optionally through a
///   one-pole low-pass filter whose cutoff sweeps (a whoosh); the same seed gives the same
///   samples on every platform.
/// - Envelope: the level rises from 0 to 1 over `attack`, falls to `sustain` over `decay`,
///   holds, and fades to 0 over the last `release` seconds of the sound, so the sound's
///   length is exactly its `seconds`. The short default attack and release avoid clicks.
/// - WrapAround makes sound that runs past the end continue at the start, so a looping clip
///   (music) has no seam at the loop point.
/// - Nothing clips while building: Normalize or Gain set the final level.
/// - BuildOnFirstUse makes a clip that knows its length at once and composes its samples
///   the first time they are read (AudioClip): a game that never plays sound aloud never
///   synthesises it. The samples are the same as Build's for the same steps.
/// - Cost: a sweep multiplies the frequency by a fixed ratio each sample (no pow a sample),
///   and a filter whose cutoff holds still works out its smoothing factor once. Everything
///   is computed in a fixed order from the inputs and the seed, so the same steps give the
///   same samples each time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// The oscillator shapes of a tone.
enum class Waveform { Sine, Square, Triangle, Saw };

/// Attack-decay-sustain-release loudness shape, in seconds and a 0..1 sustain level.
struct Envelope {
  float attack = 0.005f;  ///< seconds from silence to full level
  float decay = 0.f;      ///< seconds from full level to `sustain`
  float sustain = 1.f;    ///< level held after the decay, 0..1
  float release = 0.02f;  ///< seconds of fade at the end of the sound

  /// Level 0..1 at `t` seconds into a sound `length` seconds long.
  float Level(float t, float length) const;
};

/// An oscillator note, optionally sweeping in pitch.
struct SynthTone {
  Waveform wave = Waveform::Sine;
  float startHz = 440.f;  ///< frequency at the start
  float endHz = 0.f;      ///< frequency at the end; 0 keeps startHz (no sweep)
  float at = 0.f;         ///< seconds into the clip where it starts
  float seconds = 0.1f;   ///< length
  float volume = 0.5f;    ///< peak amplitude, 0..1
  Envelope envelope{};
  float duty = 0.5f;  ///< square wave: fraction of a cycle spent high
};

/// A burst of noise, optionally low-pass filtered with a sweeping cutoff.
struct SynthNoise {
  float at = 0.f;        ///< seconds into the clip where it starts
  float seconds = 0.1f;  ///< length
  float volume = 0.3f;   ///< peak amplitude of the unfiltered noise, 0..1
  Envelope envelope{};
  float lowpassStartHz = 0.f;  ///< filter cutoff at the start; 0: no filter
  float lowpassEndHz = 0.f;    ///< cutoff at the end; 0 keeps the start cutoff
  uint32_t seed = 1;
};

class AudioSynth {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  /// A silent buffer of `seconds`.
  explicit AudioSynth(float seconds, int sampleRate = kDefaultSampleRate);

  /// Frames of a buffer of `seconds` at `sampleRate` (what the constructor makes).
  static int FramesOf(float seconds, int sampleRate);
  /// A mono clip of `seconds` whose samples are made when first read: `compose` is run on a
  /// fresh synth of that length and rate, then the clip takes what Build would have.
  static std::shared_ptr<AudioClip> BuildOnFirstUse(std::string name, float seconds, int sampleRate,
                                                    std::function<void(AudioSynth&)> compose);

  /// Frequency in Hz of a MIDI note number (69 is A4, 440 Hz; 60 is middle C).
  static float NoteHz(int midiNote);

  /// Mixes in sound past the end at the start of the buffer from now on (for loops).
  AudioSynth& WrapAround(bool wrap = true);
  AudioSynth& Add(const SynthTone& tone);
  AudioSynth& Add(const SynthNoise& noise);
  /// Mixes a clip in at `at` seconds, scaled by `volume` (stereo is mixed down, and the clip
  /// is played at this buffer's rate: build both at the same rate).
  AudioSynth& Mix(const AudioClip& clip, float at, float volume = 1.f);
  /// Multiplies every sample.
  AudioSynth& Gain(float factor);
  /// Scales so the loudest sample is `peak` (a silent buffer stays silent).
  AudioSynth& Normalize(float peak = 0.9f);

  int SampleRate() const { return sampleRate_; }
  const std::vector<float>& Samples() const { return samples_; }
  /// A mono clip of the buffer, samples limited to -1..1.
  std::shared_ptr<AudioClip> Build(std::string name) const;

 private:
  // The buffer with samples limited to -1..1.
  std::vector<float> Limited() const;
  // Adds `value` at sample `index` (wrapping or dropping what falls outside).
  void Put(long index, float value);

  int sampleRate_;
  std::vector<float> samples_;
  bool wrap_ = false;
};

}  // namespace engine
