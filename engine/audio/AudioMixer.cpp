/*
 * Keeps the playing voices in one vector and moves each through its clip in fractional frames.
 * Play, Advance and Mix all call Sync, which copies source settings into the voices and removes
 * finished ones, so the loops after it can rely on a clip that is present and not empty. Starting
 * or removing voices can move the vector's elements, so a pointer from Find is good only until
 * then.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

constexpr size_t kReservedVoices = 64;
constexpr float kMaxPitch = 3.f;

// An empty clip counts as ended even when looping, which keeps a zero length out of the fmod calls
// that wrap positions.
bool Ended(const AudioVoice& v) {
  return v.clip == nullptr || v.clip->Frames() == 0 ||
         (!v.loop && v.position >= static_cast<double>(v.clip->Frames()));
}

}  // namespace

AudioMixer::AudioMixer() {
  voices_.reserve(kReservedVoices);
}

uint32_t AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                          bool loop, Ref<AudioSource> source, bool oneShot) {
  assert(clip != nullptr && "AudioMixer::Play needs a clip");
  AudioVoice v;
  // Ids start at 1, which leaves 0 for AudioSource to mean "no voice".
  const uint32_t id = nextId_++;
  v.id = id;
  v.clip = std::move(clip);
  v.source = std::move(source);
  // The scale is kept apart from the effective volume because Sync recomputes the latter: a source
  // at 0.5 with scale 1.5 plays at 0.75.
  v.volumeScale = volume;
  v.volume = std::clamp(volume, 0.f, 1.f);
  v.pitch = std::clamp(pitch, 0.f, kMaxPitch);
  v.loop = loop && !oneShot;
  v.oneShot = oneShot;
  voices_.push_back(std::move(v));
  Sync();  // takes the source's volume now; an empty clip ends at once
  return id;
}

AudioVoice* AudioMixer::Find(uint32_t id) {
  for (AudioVoice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioVoice* AudioMixer::Find(uint32_t id) const {
  for (const AudioVoice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioMixer::Stop(uint32_t id) {
  std::erase_if(voices_, [id](const AudioVoice& v) { return v.id == id; });
}

void AudioMixer::StopSource(const AudioSource* source) {
  std::erase_if(voices_, [source](const AudioVoice& v) { return v.source.Unchecked() == source; });
}

void AudioMixer::SetSourcePaused(const AudioSource* source, bool paused) {
  for (AudioVoice& v : voices_)
    if (v.source.Unchecked() == source) v.paused = paused;
}

void AudioMixer::StopAll() {
  voices_.clear();
}

int AudioMixer::CountPlaying(const AudioClip* clip) const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(),
                    [clip](const AudioVoice& v) { return v.clip.get() == clip; }));
}

void AudioMixer::Sync() {
  for (AudioVoice& v : voices_) {
    if (v.source.TokenPtr() == nullptr) continue;  // played directly: keeps its own volume
    const AudioSource* s = v.source.Get();
    if (s == nullptr) {
      // This only marks the voice. RemoveEnded erases it after the loop, as erasing here would
      // invalidate the iteration.
      v.clip.reset();  // the source is gone: the voice ends
      continue;
    }
    v.volume = s->mute ? 0.f : std::clamp(s->volume, 0.f, 1.f) * v.volumeScale;
    v.pitch = std::clamp(s->pitch, 0.f, kMaxPitch);
    // One-shots keep the false that Play gave them, whatever the source's loop flag says.
    if (!v.oneShot) v.loop = s->loop;
  }
  RemoveEnded();
}

void AudioMixer::RemoveEnded() {
  std::erase_if(voices_, Ended);
}

void AudioMixer::Advance(double seconds) {
  // Runs before the early return, so even a step of zero picks up source changes.
  Sync();
  if (seconds <= 0.0) return;
  for (AudioVoice& v : voices_) {
    if (v.paused) continue;
    // Half a second at pitch 2 moves a 44100 Hz clip on by 44100 frames.
    v.position += seconds * v.pitch * v.clip->SampleRate();
    const double frames = v.clip->Frames();
    // fmod keeps the overshoot: position 1050 in a 1000-frame loop goes on from 50.
    if (v.loop && v.position >= frames) v.position = std::fmod(v.position, frames);
  }
  RemoveEnded();
}

void AudioMixer::Mix(float* out, int frames, int sampleRate) {
  assert(sampleRate > 0 && "AudioMixer::Mix needs a positive output rate");
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.f);
  Sync();
  for (AudioVoice& v : voices_) {
    if (v.paused) continue;
    const AudioClip& clip = *v.clip;
    const int n = clip.Frames();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 steps by 0.5 into 44100 Hz output.
    const double step = v.pitch * clip.SampleRate() / static_cast<double>(sampleRate);
    const bool stereo = clip.Channels() == 2;
    const size_t channels = static_cast<size_t>(clip.Channels());
    // A clip made on first use is made here, the first time it is heard.
    const float* samples = clip.Samples().data();
    for (int f = 0; f < frames; ++f) {
      if (v.position >= n) {
        if (!v.loop) break;
        v.position = std::fmod(v.position, static_cast<double>(n));
      }
      const int i0 = static_cast<int>(v.position);
      // The last frame blends towards the first in a loop, so the seam is smooth, and otherwise
      // towards itself. With n = 4 and i0 = 3, i1 is 0 or 3.
      const int i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
      const float t = static_cast<float>(v.position - i0);
      const float* a = samples + static_cast<size_t>(i0) * channels;
      const float* b = samples + static_cast<size_t>(i1) * channels;
      const float left = a[0] + (b[0] - a[0]) * t;
      const float right = stereo ? a[1] + (b[1] - a[1]) * t : left;
      out[2 * f] += left * v.volume;
      out[2 * f + 1] += right * v.volume;
      v.position += step;
    }
    // The final step can leave the position at or past the end; wrapping here keeps Time inside
    // the clip between mixes.
    if (v.loop && v.position >= n) v.position = std::fmod(v.position, static_cast<double>(n));
  }
  // Limiting waits until all voices are summed: two at 0.75 make 1.5, which comes out as 1.
  for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i)
    out[i] = std::clamp(out[i], -1.f, 1.f);
  RemoveEnded();
}

}  // namespace engine
