/*
 * Gives a clip its samples in one of two ways: handed over complete at construction, or made by a
 * stored recipe on the first read. Both paths end by setting made_, which the header's inline
 * readers test before they touch samples_. The length is fixed at construction either way, and
 * Make fits the recipe's output to it.
 */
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
  // Values divided by channels: 6 interleaved stereo values are 3 frames.
  frames_ = static_cast<int>(samples_.size() / static_cast<size_t>(channels_));
  made_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, int frames, Recipe recipe)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      recipe_(std::move(recipe)) {
  assert((channels_ == 1 || channels_ == 2) && "an audio clip is mono or stereo");
  assert(sampleRate_ > 0 && "an audio clip needs a positive sample rate");
  assert(frames_ >= 0 && "an audio clip cannot be negative in length");
  assert(recipe_ && "a clip made on first use needs a recipe for its samples");
}

void AudioClip::Make() const {
  // Threads that arrive together wait here until the first has finished. If the recipe throws,
  // made_ stays false and a later read runs it again.
  std::call_once(once_, [this] {
    samples_ = recipe_();
    const size_t want = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
    assert(samples_.size() == want && "a clip's recipe must make the frames it promised");
    // Playback indexes by Frames(): never let a wrong recipe read past the end.
    samples_.resize(want, 0.f);
    recipe_ = nullptr;  // what it captured is not needed any more
    // Set last, so a reader that loads true with acquire also sees the finished samples_.
    made_.store(true, std::memory_order_release);
  });
}

float AudioClip::Peak() const {
  float peak = 0.f;
  for (float s : Samples()) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace engine
