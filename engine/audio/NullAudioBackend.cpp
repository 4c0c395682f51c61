/*
 * Turns elapsed real time into whole frames, mixes them in chunks into one reused buffer, and
 * keeps only a count and a peak.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

bool NullAudioBackend::Start(int sampleRate) {
  sampleRate_ = sampleRate;
  chunk_.assign(static_cast<size_t>(kChunkFrames) * 2, 0.f);
  owedFrames_ = 0.0;
  framesMixed_ = 0;
  started_ = true;
  return true;
}

void NullAudioBackend::Stop() {
  started_ = false;
}

void NullAudioBackend::Update(AudioMixer& mixer, float realSeconds) {
  if (!started_) return;
  // At 44100 Hz, 0.0001 s owes 4.41 frames: 4 are mixed and 0.41 stays owed, so short frames lose
  // no time.
  owedFrames_ += static_cast<double>(realSeconds) * sampleRate_;
  int frames = static_cast<int>(owedFrames_);
  owedFrames_ -= frames;
  lastPeak_ = 0.f;
  while (frames > 0) {
    const int n = std::min(frames, kChunkFrames);
    mixer.Mix(chunk_.data(), n, sampleRate_);
    for (int i = 0; i < n * 2; ++i) lastPeak_ = std::max(lastPeak_, std::fabs(chunk_[i]));
    framesMixed_ += n;
    frames -= n;
  }
}

}  // namespace engine
