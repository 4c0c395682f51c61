#pragma once
/// PanelSetting: the settings dialog of the home screen ("UI/PanelSetting"): the music and
/// sound sliders, the vibration switch (a button showing "ON" or "OFF"; saved at once), and
/// a button that opens the rate panel (it posts ShowRate and stays open under it). It pauses
/// nothing and destroys itself when closed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Button;
class Slider;
class Text;
}  // namespace engine

namespace stackrunner {

class PanelSetting : public engine::Component {
 public:
  const char* TypeName() const override { return "PanelSetting"; }

  // --- editor data, in declaration order ---
  engine::Ref<engine::Button> btnRate;      ///< open the rate panel
  engine::Ref<engine::Button> btnMoreGame;  ///< more games; has no action
  engine::Ref<engine::Button> btnExit;      ///< close
  engine::Ref<engine::Slider> sliderMusic;  ///< music volume, 0..1
  engine::Ref<engine::Slider> sliderSound;  ///< sound-effect volume, 0..1
  engine::Ref<engine::Button> btnVibrate;   ///< switches vibration on and off
  engine::Ref<engine::Text> txtVibrate;     ///< the switch's "ON" / "OFF"
  engine::Ref<engine::Button> btnReplay;    ///< saves the session's replay, where the app can
  engine::Ref<engine::Text> txtReplay;      ///< its "SAVE REPLAY" / "REPLAY SAVED"

  /// Shows saved "MusicVolume" and "SoundVolume" on the sliders.
  void SetValueSlider();
  /// Saves the music volume and applies it to the music.
  void SetSliderMusic(float volume);
  /// Saves the sound volume and applies it to the sound effects.
  void SetSliderSound(float volume);
  /// Switches the saved vibration setting and shows it.
  void ClickVibrate();
  /// Saves the session's replay through the app and says so on the link.
  void ClickReplay();
  /// Shows the saved vibration setting on its switch: the label, green when on, grey off.
  void ShowVibrate();
  /// Posts ShowRate.
  void RateClick();
  /// Does nothing: there is no catalogue of other games.
  void ClickMoreGame();
  /// Destroys the panel's object.
  void Exit();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<PanelSetting>& d);

  /// Opening: bindings, sliders.
  void Start() override;
};

}  // namespace stackrunner
