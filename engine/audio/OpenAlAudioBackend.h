#pragma once
/// OpenAlAudioBackend: the engine's mixer played through OpenAL (OpenAL Soft on the
/// desktop, the browser's WebAudio through emscripten's OpenAL on the web).
///
/// Design
/// - One streaming source with a ring of kBufferCount buffers of kBufferFrames stereo float
///   frames (AL_EXT_FLOAT32) or 16-bit frames when the extension is missing. Each Update
///   (once per game frame, main thread) takes back the buffers the device has played,
///   fills them from AudioMixer::Mix and queues them again; so the mixer's clock is the
///   device's and sound runs ahead by at most the ring's length (about 70 ms).
/// - If the source ran dry (a long frame), it is restarted after refilling.
/// - Start fails (returns false) when no device can be opened — a machine without a sound
///   card — and the audio system then runs the game muted and says so once.

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
 public:
  static constexpr int kBufferCount = 6;
  static constexpr int kBufferFrames = 512;

  /// `deviceName` empty: the system's default output.
  explicit OpenAlAudioBackend(std::string deviceName = {});
  ~OpenAlAudioBackend() override;

  bool Start(int sampleRate) override;
  void Stop() override;
  void Update(AudioMixer& mixer, float realSeconds) override;

  /// Frames handed to the device since Start.
  long long FramesQueued() const { return framesQueued_; }
  /// Times the source had run dry and was restarted.
  int Underruns() const { return underruns_; }
  /// The device's name as OpenAL reports it (empty before Start).
  const std::string& DeviceName() const { return openedName_; }

 private:
  void Fill(AudioMixer& mixer, unsigned buffer);

  std::string deviceName_;
  std::string openedName_;
  void* device_ = nullptr;
  void* context_ = nullptr;
  unsigned source_ = 0;
  unsigned buffers_[kBufferCount] = {};
  int primed_ = 0;  // buffers queued for the first time so far
  int sampleRate_ = 0;
  bool float32_ = false;
  std::vector<float> mix_;
  std::vector<short> pcm16_;
  long long framesQueued_ = 0;
  int underruns_ = 0;
};

}  // namespace engine
