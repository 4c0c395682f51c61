/*
 * Ties the output's lifetime to the system and chooses, each frame, whether a backend or the clock
 * moves the mixer on.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

AudioSystem::~AudioSystem() {
  if (backend_) backend_->Stop();
}

AudioSystem* AudioSystem::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetSystem<AudioSystem>() : nullptr;
}

bool AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend, int sampleRate) {
  // The old output is stopped and destroyed before the new one starts, so the two never run
  // together. If the new Start fails, the old one does not come back.
  if (backend_) backend_->Stop();
  backend_.reset();
  if (backend == nullptr) return true;
  if (!backend->Start(sampleRate)) {
    Log::Warning("Audio: [output] no sound device could be opened, running muted");
    return false;
  }
  backend_ = std::move(backend);
  return true;
}

void AudioSystem::LateFrame() {
  const float real = Time::UnscaledDeltaTime();
  if (backend_)
    backend_->Update(mixer_, real);
  else
    mixer_.Advance(real);
}

}  // namespace engine
