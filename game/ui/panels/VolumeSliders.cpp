/*
 * Links two sliders with the saved volumes in both directions. A change runs through the listeners
 * from Bind to SaveMusic or SaveSound, which store the level and then notify the live manager;
 * ShowSaved goes the other way without raising the change event.
 */
#include "game/ui/panels/VolumeSliders.h"

#include "engine/core/Component.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/KeySave.h"

namespace stackrunner {

void VolumeSliders::Bind(engine::Component* owner, engine::Slider* music, engine::Slider* sound) {
  if (music != nullptr) music->onValueChanged.AddListener(owner, [](float v) { SaveMusic(v); });
  if (sound != nullptr) sound->onValueChanged.AddListener(owner, [](float v) { SaveSound(v); });
}

void VolumeSliders::ShowSaved(engine::Slider* music, engine::Slider* sound) {
  // Without notifying: showing the saved value is not a change to save again.
  if (music != nullptr)
    music->SetValueWithoutNotify(engine::Prefs::GetFloat(KeySave::MusicVolume, 0.f));
  if (sound != nullptr)
    sound->SetValueWithoutNotify(engine::Prefs::GetFloat(KeySave::SoundVolume, 0.f));
}

void VolumeSliders::SaveMusic(float volume) {
  engine::Prefs::SetFloat(KeySave::MusicVolume, volume);
  engine::Prefs::Save();
  // SetVolume is not passed the level, so the store is updated before this call. With no live
  // manager the level is only saved.
  if (MusicManager::instance.IsLive()) MusicManager::instance->SetVolume();
}

void VolumeSliders::SaveSound(float volume) {
  engine::Prefs::SetFloat(KeySave::SoundVolume, volume);
  engine::Prefs::Save();
  if (SoundManager::instance.IsLive()) SoundManager::instance->SetVolume();
}

}  // namespace stackrunner
