#pragma once
/// NullAudioBackend: an output that accepts sound and discards it, pulling exactly the frames
/// that real time asks for. It runs the whole mixing path without a device (tests, CI) and
/// remembers how much it mixed and how loud it was.

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
 public:
  /// Frames mixed per call to the mixer.
  static constexpr int kChunkFrames = 512;

  bool Start(int sampleRate) override;
  void Stop() override;
  void Update(AudioMixer& mixer, float realSeconds) override;

  bool Started() const { return started_; }
  /// Frames mixed since Start.
  long long FramesMixed() const { return framesMixed_; }
  /// Largest absolute output sample of the last Update.
  float LastPeak() const { return lastPeak_; }

 private:
  std::vector<float> chunk_;
  int sampleRate_ = 0;
  double owedFrames_ = 0.0;  // frames of real time not mixed yet (fractions carry over)
  long long framesMixed_ = 0;
  float lastPeak_ = 0.f;
  bool started_ = false;
};

}  // namespace engine
