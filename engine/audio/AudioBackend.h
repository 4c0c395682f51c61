#pragma once
/// AudioBackend: the sound output of a platform (OpenAL on desktop and web), a thin shell
/// around the mixer. Each frame, on the main thread, the audio system calls Update; the
/// backend asks the mixer for as many stereo frames as its device needs
/// (AudioMixer::Mix) and hands them over. It never decides what plays. With no backend, or
/// one whose Start fails (no sound device), the game runs silently and the mixer model still
/// advances in real time.

namespace engine {

class AudioMixer;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Opens the output for interleaved stereo floats at `sampleRate` frames per second; false
  /// when there is no usable device.
  virtual bool Start(int sampleRate) = 0;
  /// Closes the output.
  virtual void Stop() = 0;
  /// Once per frame, with the real seconds since the last call: mixes what the device needs.
  virtual void Update(AudioMixer& mixer, float realSeconds) = 0;
};

}  // namespace engine
