/*
 * Turns component calls into voices on the current audio system's mixer, remembering only the id
 * of the main voice. Stopping and pausing go by source pointer and so reach one-shots too, while
 * GetTime and SetTime look up the stored id and concern the main clip alone. With no audio system
 * nothing starts, and the queries return false or 0.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {

AudioMixer* AudioSource::CurrentMixer() {
  AudioSystem* audio = AudioSystem::Current();
  return audio != nullptr ? &audio->Mixer() : nullptr;
}

void AudioSource::Play() {
  AudioMixer* mixer = CurrentMixer();
  if (mixer == nullptr) return;
  // Stops the old main voice alone, so one-shots in progress carry on. An id whose voice has
  // already ended matches nothing.
  if (mainVoice_ != 0) mixer->Stop(mainVoice_);
  mainVoice_ = 0;
  if (clip == nullptr) {
    Log::Warning("Audio: [" + GetGameObject()->Name() + "] Play with no clip, playing nothing");
    return;
  }
  // The 1 is a scale, not the final volume: the mixer multiplies the source's own volume in before
  // this call returns.
  mainVoice_ = mixer->Play(clip, 1.f, pitch, loop, Ref<AudioSource>(this), false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
  if (oneShotClip == nullptr) {
    Log::Warning("Audio: [" + GetGameObject()->Name() +
                 "] PlayOneShot with no clip, playing nothing");
    return;
  }
  // A negative scale is raised to 0, since it would otherwise flip the waveform instead of
  // silencing it.
  if (AudioMixer* mixer = CurrentMixer())
    mixer->Play(std::move(oneShotClip), std::max(volumeScale, 0.f), pitch, false,
                Ref<AudioSource>(this), true);
}

void AudioSource::Stop() {
  if (AudioMixer* mixer = CurrentMixer()) mixer->StopSource(this);
  mainVoice_ = 0;
}

void AudioSource::Pause() {
  if (AudioMixer* mixer = CurrentMixer()) mixer->SetSourcePaused(this, true);
}

void AudioSource::UnPause() {
  if (AudioMixer* mixer = CurrentMixer()) mixer->SetSourcePaused(this, false);
}

bool AudioSource::IsPlaying() const {
  const AudioMixer* mixer = CurrentMixer();
  if (mixer == nullptr) return false;
  for (const AudioVoice& v : mixer->Voices())
    if (v.source.Unchecked() == this && !v.paused) return true;
  return false;
}

float AudioSource::GetTime() const {
  const AudioMixer* mixer = CurrentMixer();
  // The id can outlive its voice; once the clip has ended, Find gives nullptr and the time reads
  // 0.
  const AudioVoice* v = mixer != nullptr && mainVoice_ != 0 ? mixer->Find(mainVoice_) : nullptr;
  return v != nullptr ? static_cast<float>(v->Time()) : 0.f;
}

void AudioSource::SetTime(float seconds) {
  AudioMixer* mixer = CurrentMixer();
  AudioVoice* v = mixer != nullptr && mainVoice_ != 0 ? mixer->Find(mainVoice_) : nullptr;
  if (v == nullptr) return;
  const double frames = v->clip->Frames();
  // Stops at the last frame because a position equal to the frame count would end a voice that
  // does not loop. Seeking past the end of a 1000-frame clip lands on 999.
  v->position = std::clamp(static_cast<double>(seconds) * v->clip->SampleRate(), 0.0,
                           std::max(frames - 1.0, 0.0));
}

void AudioSource::OnEnable() {
  // Checking the clip here lets a source without one be enabled without the warning from Play.
  if (playOnAwake && clip != nullptr) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine
