#pragma once
/// AudioClip: a sound held in memory — float samples in -1..1, mono or stereo (interleaved
/// left, right), at a sample rate. Clips are shared assets (std::shared_ptr) and do not change
/// once made, so any number of voices can play one at the same time. Made by LoadWav
/// (engine/audio/Wav.h) or by the synthesiser (engine/audio/AudioSynth.h).

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// `samples` holds frames x channels values, interleaved; channels is 1 or 2.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  /// Frames per second.
  int SampleRate() const { return sampleRate_; }
  /// Frames (one sample per channel each).
  int Frames() const { return frames_; }
  /// Seconds.
  float Length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }
  const std::vector<float>& Samples() const { return samples_; }
  /// Sample of `channel` (0 left, 1 right) at `frame`; a mono clip gives its one channel.
  float Sample(int frame, int channel) const {
    return samples_[static_cast<size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
  }
  /// Largest absolute sample value.
  float Peak() const;

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  int frames_;
  std::vector<float> samples_;
};

}  // namespace engine
