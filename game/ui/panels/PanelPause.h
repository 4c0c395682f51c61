#pragma once
/// PanelPause: the pause dialog of a run ("UI/PanelPause"). Opening freezes the game (time
/// scale 0); it shows the music and sound sliders and offers to continue, restart the level
/// (RePlay) or go home (BackHome). Every way out goes through Continue, which alone sets the
/// time scale back to 1 and destroys the panel.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Button;
class Slider;
}  // namespace engine

namespace stackrunner {

class PanelPause : public engine::Component {
 public:
  const char* TypeName() const override { return "PanelPause"; }

  // --- editor data, in declaration order ---
  engine::Ref<engine::Button> btnHome;      ///< leave the run for the home screen
  engine::Ref<engine::Button> btnRetry;     ///< restart the level
  engine::Ref<engine::Button> btnContinue;  ///< resume the run
  engine::Ref<engine::Button> btnExit;      ///< close; resumes like btnContinue
  engine::Ref<engine::Slider> sliderMusic;  ///< music volume, 0..1
  engine::Ref<engine::Slider> sliderSound;  ///< sound-effect volume, 0..1

  /// Shows saved "MusicVolume" and "SoundVolume" on the sliders.
  void SetValueSlider();
  /// Saves the music volume and applies it to the music.
  void SetSliderMusic(float volume);
  /// Saves the sound volume and applies it to the sound effects.
  void SetSliderSound(float volume);
  /// Posts BackHome (the game still frozen), then Continue. The level does not advance.
  void BackHome();
  /// Posts RePlay, then Continue.
  void Retry();
  /// Time scale 1; destroys the panel. Runs once.
  void Continue();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<PanelPause>& d);

  /// Opening, as soon as the panel is created: time scale 0, bindings, sliders.
  void Awake() override;
};

}  // namespace stackrunner
