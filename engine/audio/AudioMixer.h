#pragma once
/// AudioMixer: the model of what is playing. Each voice is one clip being played — by an
/// audio source (its main clip or a one-shot) or directly — with its volume, pitch, position,
/// looping and paused state. Tests inspect it (Voices) to hear what the game plays.
///
/// Design
/// - Voices of a source follow it: before each advance or mix, a voice takes its source's
///   current volume (0 when muted, times the one-shot's scale), pitch and, for the main
///   voice, loop flag; a voice whose source is gone stops. So a volume change is heard at
///   once, also by sounds already playing.
/// - Time moves only through Advance (no output device: the model runs in real time
///   silently) or Mix (a device backend asks for frames; positions move by what was mixed).
///   Exactly one of them runs per frame (AudioSystem), so there is one clock. Advance reads
///   only a clip's rate and length, never its samples: a clip made on first use
///   (AudioClip) is made by the first Mix that plays it, and never in a silent game.
/// - Mix writes interleaved stereo floats: mono clips go to both sides, stereo to their own;
///   clips are resampled to the output rate (times pitch) by linear interpolation; the sum
///   is limited to -1..1. A looping voice wraps its position; any other ends at the clip's
///   end and is removed.
/// - Main thread only. Voices live in one vector reserved up front; starting and ending
///   voices allocates nothing once warm.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

/// One clip being played.
struct AudioVoice {
  uint32_t id = 0;
  std::shared_ptr<const AudioClip> clip;
  Ref<AudioSource> source;  ///< the source it follows; empty for a voice played directly
  float volume = 1.f;       ///< effective gain now, 0..1 (source volume x scale)
  float volumeScale = 1.f;  ///< the one-shot's scale, or the volume of a direct voice
  float pitch = 1.f;        ///< playback speed; 1 is the clip's own rate
  double position = 0.0;    ///< frames into the clip (fractional)
  bool loop = false;
  bool paused = false;
  bool oneShot = false;  ///< started by PlayOneShot (never loops, overlaps)

  /// Seconds into the clip.
  double Time() const { return position / clip->SampleRate(); }
};

class AudioMixer {
 public:
  AudioMixer();

  /// Starts a voice and returns its id. `source` (if any) then drives its volume and pitch.
  uint32_t Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch = 1.f,
                bool loop = false, Ref<AudioSource> source = {}, bool oneShot = false);
  /// The voice with `id`, or nullptr once it ended.
  AudioVoice* Find(uint32_t id);
  const AudioVoice* Find(uint32_t id) const;
  void Stop(uint32_t id);
  /// Stops every voice of `source`.
  void StopSource(const AudioSource* source);
  /// Pauses or resumes every voice of `source`.
  void SetSourcePaused(const AudioSource* source, bool paused);
  void StopAll();

  const std::vector<AudioVoice>& Voices() const { return voices_; }
  /// Voices playing `clip` now (paused ones included).
  int CountPlaying(const AudioClip* clip) const;

  /// Moves every unpaused voice on by `seconds` of real time without producing sound.
  void Advance(double seconds);
  /// Overwrites `out` with `frames` interleaved stereo frames at `sampleRate` and moves the
  /// voices on by as much.
  void Mix(float* out, int frames, int sampleRate);

 private:
  void Sync();
  void RemoveEnded();

  std::vector<AudioVoice> voices_;
  uint32_t nextId_ = 1;
};

}  // namespace engine
