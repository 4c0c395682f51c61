/*
 * Connects the settings dialog's widgets to settings stored elsewhere; the panel keeps no volume
 * or vibration state of its own. Start binds the controls first, then fills them from the saved
 * values. Volume changes pass to VolumeSliders, a vibration press to Vibration, and a rating
 * request leaves as a ShowRate event.
 */
#include "game/ui/panels/PanelSetting.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/audio/Vibration.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/ui/panels/PanelWidgets.h"
#include "game/ui/panels/VolumeSliders.h"

namespace stackrunner {
namespace {

// Channels run 0..1: 67 / 255.f gives about 0.263, where an integer 67 / 255 would give 0.
const engine::Color kSwitchOn{67 / 255.f, 196 / 255.f, 99 / 255.f, 1.f};     // the panel's green
const engine::Color kSwitchOff{176 / 255.f, 186 / 255.f, 200 / 255.f, 1.f};  // a quiet grey

}  // namespace

void PanelSetting::Start() {
  panel::Bind(btnRate, this, &PanelSetting::RateClick);
  panel::Bind(btnMoreGame, this, &PanelSetting::ClickMoreGame);
  panel::Bind(btnExit, this, &PanelSetting::Exit);
  panel::Bind(btnVibrate, this, &PanelSetting::ClickVibrate);
  panel::Bind(btnReplay, this, &PanelSetting::ClickReplay);
  // The link is there only where the app keeps replays (the window players, not headless).
  if (engine::Button* b = btnReplay.Get())
    b->GetGameObject()->SetActive(engine::Platform::CanSaveReplay());
  VolumeSliders::Bind(this, sliderMusic.Get(), sliderSound.Get());
  SetValueSlider();
  ShowVibrate();
}

// Stores the opposite state, then redraws from the stored value, so label and colour follow the
// setting rather than the press.
void PanelSetting::ClickVibrate() {
  Vibration::SetOn(!Vibration::IsOn());
  ShowVibrate();
}

void PanelSetting::ClickReplay() {
  // The save runs during the press, and its result picks the label. The button stays active, so
  // another press tries again and rewrites it.
  panel::SetText(txtReplay, engine::Platform::SaveReplay() ? "REPLAY SAVED" : "NOT SAVED");
}

void PanelSetting::ShowVibrate() {
  const bool on = Vibration::IsOn();
  panel::SetText(txtVibrate, on ? "ON" : "OFF");
  // The tint needs an Image on the button's own object; without one, only the label tells the
  // state.
  if (engine::Button* b = btnVibrate.Get())
    if (auto* image = b->GetGameObject()->GetComponent<engine::Image>())
      image->color = on ? kSwitchOn : kSwitchOff;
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
  EventDispatcherExtension::PostEvent(this, EventID::ShowRate);
}

void PanelSetting::ClickMoreGame() {}

void PanelSetting::Exit() {
  engine::Object::Destroy(GetGameObject());
}

// Keys equal the member names and keep the header's declaration order.
void PanelSetting::Describe(engine::TypeDescriptor<PanelSetting>& d) {
  d.Field("btnRate", &PanelSetting::btnRate);
  d.Field("btnMoreGame", &PanelSetting::btnMoreGame);
  d.Field("btnExit", &PanelSetting::btnExit);
  d.Field("sliderMusic", &PanelSetting::sliderMusic);
  d.Field("sliderSound", &PanelSetting::sliderSound);
  d.Field("btnVibrate", &PanelSetting::btnVibrate);
  d.Field("txtVibrate", &PanelSetting::txtVibrate);
  d.Field("btnReplay", &PanelSetting::btnReplay);
  d.Field("txtReplay", &PanelSetting::txtReplay);
}

}  // namespace stackrunner
