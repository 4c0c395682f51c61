#pragma once
/// VolumeSliders: the music and sound sliders shared by the pause and settings panels. The
/// sliders span 0 (silent) to 1 (full), the audio levels saved under "MusicVolume" and
/// "SoundVolume". Every change is saved and flushed at once (a drag writes at each step) and
/// applied at once: the sound effects through SoundManager::SetVolume, the music through
/// MusicManager::SetVolume. Opening a panel shows the saved values without writing them.

namespace engine {
class Component;
class Slider;
}  // namespace engine

namespace stackrunner {

class VolumeSliders {
 public:
  VolumeSliders() = delete;

  /// Binds the sliders' value changes to SaveMusic and SaveSound for as long as `owner`
  /// lives (a missing slider is skipped).
  static void Bind(engine::Component* owner, engine::Slider* music, engine::Slider* sound);
  /// Shows saved "MusicVolume" and "SoundVolume" (0 when absent) on the sliders.
  static void ShowSaved(engine::Slider* music, engine::Slider* sound);
  /// Saves "MusicVolume" = `volume`, flushes the store, applies it to the music.
  static void SaveMusic(float volume);
  /// Saves "SoundVolume" = `volume`, flushes the store, applies it to the sound effects.
  static void SaveSound(float volume);
};

}  // namespace stackrunner
