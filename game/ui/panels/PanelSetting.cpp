/*
 * Connects the settings dialog's widgets to work done elsewhere: volume loading and saving go
 * through VolumeSliders, and the rate request leaves as an event, so the panel keeps no state
 * beyond its widget references.
 */
#include "game/ui/panels/PanelSetting.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/ui/panels/PanelWidgets.h"
#include "game/ui/panels/VolumeSliders.h"

namespace stackrunner {

void PanelSetting::Start() {
  panel::Bind(btnRate, this, &PanelSetting::RateClick);
  panel::Bind(btnMoreGame, this, &PanelSetting::ClickMoreGame);
  panel::Bind(btnExit, this, &PanelSetting::Exit);
  // The sliders are wired by VolumeSliders itself; SetSliderMusic and SetSliderSound are not
  // passed to it here.
  VolumeSliders::Bind(this, sliderMusic.Get(), sliderSound.Get());
  SetValueSlider();
}

void PanelSetting::SetValueSlider() {
  VolumeSliders::ShowSaved(sliderMusic.Get(), sliderSound.Get());
}

void PanelSetting::SetSliderMusic(float volume) {
  VolumeSliders::SaveMusic(volume);
}

void PanelSetting::SetSliderSound(float volume) {
  VolumeSliders::SaveSound(volume);
}

void PanelSetting::RateClick() {
  // The panel holds no reference to the rate dialog, so opening it is up to whoever listens for
  // ShowRate.
  EventDispatcherExtension::PostEvent(this, EventID::ShowRate);
}

void PanelSetting::ClickMoreGame() {}

void PanelSetting::Exit() {
  engine::Object::Destroy(GetGameObject());
}

void PanelSetting::Describe(engine::TypeDescriptor<PanelSetting>& d) {
  d.Field("btnRate", &PanelSetting::btnRate);
  d.Field("btnMoreGame", &PanelSetting::btnMoreGame);
  d.Field("btnExit", &PanelSetting::btnExit);
  d.Field("sliderMusic", &PanelSetting::sliderMusic);
  d.Field("sliderSound", &PanelSetting::sliderSound);
}

}  // namespace stackrunner
