#pragma once
/// AudioClip: a sound held in memory — float samples in -1..1, mono or stereo (interleaved
/// left, right), at a sample rate. Clips are shared assets (std::shared_ptr) and do not change
/// once made, so any number of voices can play one at the same time. Made by LoadWav
/// (engine/audio/Wav.h) or by the synthesiser (engine/audio/AudioSynth.h).
///
/// A clip can also be made on first use: it is created with its length, channels and rate
/// and a recipe that makes its samples, and the recipe runs the first time anything reads
/// the samples (the mixer mixing it, Peak, Samples) or when Prepare is called. Name, channels,
/// rate, frames and length are known from the start, so a game that never produces sound (a
/// headless run, where the mixer only advances voices in time) never pays for the samples.
/// The recipe runs at most once, even when several threads read at the same time.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// Makes the samples of a clip made on first use: frames x channels values, interleaved.
  using Recipe = std::function<std::vector<float>()>;

  /// `samples` holds frames x channels values, interleaved; channels is 1 or 2.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
  /// A clip of `frames` frames whose samples `recipe` makes when they are first read; the
  /// recipe must make exactly frames x channels values.
  AudioClip(std::string name, int channels, int sampleRate, int frames, Recipe recipe);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  /// Frames per second.
  int SampleRate() const { return sampleRate_; }
  /// Frames (one sample per channel each); known before the samples are made.
  int Frames() const { return frames_; }
  /// Seconds; known before the samples are made.
  float Length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }
  /// The samples, made now if the clip is made on first use and they are not made yet.
  const std::vector<float>& Samples() const {
    if (!made_.load(std::memory_order_acquire)) Make();
    return samples_;
  }
  /// Sample of `channel` (0 left, 1 right) at `frame`; a mono clip gives its one channel.
  float Sample(int frame, int channel) const {
    return Samples()[static_cast<size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
  }
  /// Largest absolute sample value.
  float Peak() const;

  /// Whether the samples exist yet (always true for a clip made with its samples).
  bool Made() const { return made_.load(std::memory_order_acquire); }
  /// Makes the samples now if they are not made yet, so a later first read costs nothing.
  void Prepare() const {
    if (!made_.load(std::memory_order_acquire)) Make();
  }

 private:
  void Make() const;

  std::string name_;
  int channels_;
  int sampleRate_;
  int frames_;
  // Filled once, by the constructor or by the recipe on first read; constant from then on.
  mutable std::vector<float> samples_;
  mutable Recipe recipe_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> made_{false};
};

}  // namespace engine
