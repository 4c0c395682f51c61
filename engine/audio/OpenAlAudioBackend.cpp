/*
 * Streams the mixer's output through one OpenAL source fed by a fixed set of buffers. Start opens
 * the device and context and creates the source and buffers; playback begins in the first Update,
 * once every buffer has been filled and queued. Later Updates refill just the buffers the device
 * has finished, so the mixer advances in steps of kBufferFrames. Stop releases everything, and a
 * null context_ marks the closed state in which Stop and Update do nothing.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/Log.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

// Opens the device with the sound libraries' own complaints (ALSA prints lines of its own
// when there is no sound card) kept off stderr: the audio system says in one line that the
// game runs muted.
ALCdevice* OpenQuietly(const char* name) {
#ifdef __EMSCRIPTEN__
  return alcOpenDevice(name);
#else
  // The final 0 keeps a value the user has already set.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // Flushing on both sides of the swap sends earlier text to the real stderr and the libraries'
  // text to /dev/null.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(name);
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (null >= 0) close(null);
  return device;
#endif
}

// AL_EXT_FLOAT32's stereo format; not in every al.h.
constexpr ALenum kFormatStereoFloat32 = 0x10011;

}  // namespace

OpenAlAudioBackend::OpenAlAudioBackend(std::string deviceName)
    : deviceName_(std::move(deviceName)) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  Stop();
}

bool OpenAlAudioBackend::Start(int sampleRate) {
  Stop();
  ALCdevice* device = OpenQuietly(deviceName_.empty() ? nullptr : deviceName_.c_str());
  if (device == nullptr) return false;  // the audio system says once that the game is muted
  // Key and value pairs, ended by 0.
  const ALCint attributes[] = {ALC_FREQUENCY, sampleRate, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    Log::Warning("Audio: [OpenAL] the sound device gave no context");
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  // Stored before the source and buffers are made, because Stop returns early on a null context_
  // and the failure path below relies on it.
  device_ = device;
  context_ = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  openedName_ = name != nullptr ? name : "";
  sampleRate_ = sampleRate;
  float32_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  alGenSources(1, &source_);
  alGenBuffers(kBufferCount, buffers_);
  alSourcef(source_, AL_GAIN, 1.f);
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  mix_.assign(static_cast<size_t>(kBufferFrames) * 2, 0.f);
  pcm16_.assign(static_cast<size_t>(kBufferFrames) * 2, 0);
  primed_ = 0;
  framesQueued_ = 0;
  underruns_ = 0;
  // OpenAL holds the first error until it is read, so one check covers the calls above.
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("Audio: [OpenAL] could not make a streaming source, running muted");
    Stop();
    return false;
  }
  return true;
}

void OpenAlAudioBackend::Stop() {
  if (context_ == nullptr) return;
  alSourceStop(source_);
  // Detaches the queue first, since OpenAL refuses to delete a buffer still attached to a source.
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
  alDeleteBuffers(kBufferCount, buffers_);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = device_ = nullptr;
  source_ = 0;
  std::fill(std::begin(buffers_), std::end(buffers_), 0u);
}

// The buffer must not be queued when this is called. alBufferData copies the samples, so mix_ and
// pcm16_ are free for the next buffer.
void OpenAlAudioBackend::Fill(AudioMixer& mixer, unsigned buffer) {
  mixer.Mix(mix_.data(), kBufferFrames, sampleRate_);
  if (float32_) {
    alBufferData(buffer, kFormatStereoFloat32, mix_.data(),
                 static_cast<ALsizei>(mix_.size() * sizeof(float)), sampleRate_);
  } else {
    // For example, 0.5 gives 16383.5, which rounds to 16384; -1 gives -32767.
    for (size_t i = 0; i < mix_.size(); ++i)
      pcm16_[i] = static_cast<short>(std::lround(std::clamp(mix_[i], -1.f, 1.f) * 32767.f));
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm16_.data(),
                 static_cast<ALsizei>(pcm16_.size() * sizeof(short)), sampleRate_);
  }
  alSourceQueueBuffers(source_, 1, &buffer);
  framesQueued_ += kBufferFrames;
}

void OpenAlAudioBackend::Update(AudioMixer& mixer, float /*realSeconds*/) {
  if (context_ == nullptr) return;
  // The device's pace, not the frame's, decides how much is mixed.
  while (primed_ < kBufferCount) Fill(mixer, buffers_[primed_++]);
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    Fill(mixer, buffer);
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // A source that has played its whole queue stops, and queuing more does not restart it.
  if (state != AL_PLAYING) {
    // Priming queues 6 x 512 = 3072 frames, so the first start is not counted; a restart after any
    // refill is.
    if (framesQueued_ > static_cast<long long>(kBufferCount) * kBufferFrames) ++underruns_;
    alSourcePlay(source_);
  }
}

}  // namespace engine
