#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(0),
      samples_(std::move(samples)) {
  assert((channels_ == 1 || channels_ == 2) && "an audio clip is mono or stereo");
  assert(sampleRate_ > 0 && "an audio clip needs a positive sample rate");
  assert(samples_.size() % static_cast<size_t>(channels_) == 0 &&
         "stereo samples come in left/right pairs");
  frames_ = static_cast<int>(samples_.size() / static_cast<size_t>(channels_));
}

float AudioClip::Peak() const {
  float peak = 0.f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace engine
