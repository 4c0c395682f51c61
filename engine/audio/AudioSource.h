#pragma once
/// AudioSource: a component that plays clips. Its main clip plays with Play (restarting it),
/// loops when `loop` is set and can be paused and resumed where it was; PlayOneShot starts
/// another clip that overlaps whatever the source is playing. Every sound of a source plays
/// at the source's current volume (so a volume change is heard at once), and Stop, Pause and
/// UnPause act on all of them.
///
/// Activating the object plays the main clip when `playOnAwake`; deactivating it or
/// destroying the source stops its sounds. The sounds themselves are voices of the
/// AudioMixer; with no audio system in the engine a source plays nothing.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixer;
template <class T>
class TypeDescriptor;

class AudioSource : public Component {
 public:
  const char* TypeName() const override { return "AudioSource"; }
  /// Declares the fields content files set (engine/audio/AudioContent.cpp).
  static void Describe(TypeDescriptor<AudioSource>& d);

  std::shared_ptr<AudioClip> clip;  ///< the main clip
  float volume = 1.f;               ///< 0..1
  float pitch = 1.f;                ///< playback speed, 0..3
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;  ///< silent, but time goes on

  /// Plays the main clip from its start (restarting it if it was playing or paused).
  void Play();
  /// Plays `oneShotClip` once, overlapping the source's other sounds, at the source's volume
  /// times `volumeScale`.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.f);
  /// Stops every sound of the source.
  void Stop();
  /// Holds every sound of the source where it is.
  void Pause();
  /// Resumes what Pause held.
  void UnPause();

  /// Some sound of the source is playing and not paused.
  bool IsPlaying() const;
  /// Seconds into the main clip (0 when it is not playing).
  float GetTime() const;
  /// Moves the main clip to `seconds` (when it is playing or paused).
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  static AudioMixer* CurrentMixer();

  uint32_t mainVoice_ = 0;  // mixer voice of the main clip; 0 when none was started
};

}  // namespace engine
