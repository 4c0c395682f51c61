/*
 * Keeps a list of audio sources at their authored volume scaled by one saved preference. Start
 * must record the authored volumes before its first SetVolume, which overwrites them. Update then
 * compares the stored preference with the value last applied and calls SetVolume only on a
 * difference.
 */
#include "game/audio/MusicManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeDescriptor.h"
#include "engine/prefs/Prefs.h"
#include "game/core/KeySave.h"

namespace stackrunner {

void MusicManager::Start() {
  instance.ClaimIfFree(this);
  authoredVolume_.clear();
  // A dead reference still gets an entry, so index i means the same source in both lists.
  for (const engine::Ref<engine::AudioSource>& source : audioBG)
    authoredVolume_.push_back(source.IsLive() ? source->volume : 1.f);
  SetVolume();
}

void MusicManager::Update() {
  // One map lookup a frame; the key is a static string, so nothing is allocated.
  if (engine::Prefs::GetFloat(KeySave::MusicVolume, 1.f) != appliedVolume_) SetVolume();
}

void MusicManager::SetVolume() {
  appliedVolume_ = engine::Prefs::GetFloat(KeySave::MusicVolume, 1.f);
  for (size_t i = 0; i < audioBG.size(); ++i) {
    engine::AudioSource* source = audioBG[i].Get();
    if (source == nullptr) continue;
    const float authored = i < authoredVolume_.size() ? authoredVolume_[i] : 1.f;
    // Scaling the recorded volume, not the current one, stops repeated calls compounding: 0.5
    // authored at 0.4 saved gives 0.2 every time.
    source->volume = authored * appliedVolume_;
  }
}

void MusicManager::PauseBGMusic() {
  for (const engine::Ref<engine::AudioSource>& source : audioBG)
    if (source.IsLive()) source->Pause();
}

void MusicManager::UnPauseBGMusic() {
  for (const engine::Ref<engine::AudioSource>& source : audioBG)
    if (source.IsLive()) source->UnPause();
}

bool MusicManager::IsPlaying() const {
  for (const engine::Ref<engine::AudioSource>& source : audioBG)
    if (source.IsLive() && source->IsPlaying()) return true;
  return false;
}

void MusicManager::Describe(engine::TypeDescriptor<MusicManager>& d) {
  d.Field("audioBG", &MusicManager::audioBG);
}

}  // namespace stackrunner
