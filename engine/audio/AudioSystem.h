#pragma once
/// AudioSystem: owns the mixer and the output backend, and moves sound on in real time each
/// frame (late in the frame, so sounds started during it are heard from this frame): with a
/// backend, the backend pulls the frames it needs from the mixer; without one, the mixer
/// model advances by the frame's real (unscaled) time. A paused game (time scale 0) keeps
/// its sound going; pausing music is the game's call (AudioSource::Pause).

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/System.h"

namespace engine {

class AudioSystem : public System {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  ~AudioSystem() override;

  /// The audio system of the current engine, or nullptr.
  static AudioSystem* Current();

  AudioMixer& Mixer() { return mixer_; }
  /// Installs an output (null removes it). When its Start fails, logs that the game runs
  /// muted, keeps no backend and returns false.
  bool SetBackend(std::unique_ptr<AudioBackend> backend, int sampleRate = kDefaultSampleRate);
  AudioBackend* Backend() const { return backend_.get(); }

  void LateFrame() override;

 private:
  AudioMixer mixer_;
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
