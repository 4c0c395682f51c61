/*
 * Holds the game frozen from the panel's creation until Continue releases it. Home and retry first
 * post their event and then run Continue, while the other two buttons call it directly. Slider
 * wiring, display and saving are delegated to VolumeSliders, so no volume is kept here.
 */
#include "game/ui/panels/PanelPause.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/ui/panels/PanelWidgets.h"
#include "game/ui/panels/VolumeSliders.h"

namespace stackrunner {

// At creation, not at the first frame: the press that opened the panel must not let one more
// frame of physics run (the runner could still reach a wall).
void PanelPause::Awake() {
  engine::Time::SetTimeScale(0.f);
  panel::Bind(btnHome, this, &PanelPause::BackHome);
  panel::Bind(btnRetry, this, &PanelPause::Retry);
  panel::Bind(btnContinue, this, &PanelPause::Continue);
  panel::Bind(btnExit, this, &PanelPause::Continue);
  VolumeSliders::Bind(this, sliderMusic.Get(), sliderSound.Get());
  SetValueSlider();
}

void PanelPause::SetValueSlider() {
  VolumeSliders::ShowSaved(sliderMusic.Get(), sliderSound.Get());
}

void PanelPause::SetSliderMusic(float volume) {
  VolumeSliders::SaveMusic(volume);
}

void PanelPause::SetSliderSound(float volume) {
  VolumeSliders::SaveSound(volume);
}

void PanelPause::BackHome() {
  // Continue has its own guard, but it would come too late: a second press during removal would
  // already have posted BackHome again.
  if (IsDestroying()) return;
  EventDispatcherExtension::PostEvent(this, EventID::BackHome);
  Continue();
}

void PanelPause::Retry() {
  if (IsDestroying()) return;
  EventDispatcherExtension::PostEvent(this, EventID::RePlay);
  Continue();
}

void PanelPause::Continue() {
  // Keeps a late call from setting the time scale again after the panel has been left.
  if (IsDestroying()) return;
  // Sets a fixed 1, not the scale found at opening, so a different earlier speed is not restored.
  engine::Time::SetTimeScale(1.f);
  engine::Object::Destroy(GetGameObject());
}

void PanelPause::Describe(engine::TypeDescriptor<PanelPause>& d) {
  d.Field("btnHome", &PanelPause::btnHome);
  d.Field("btnRetry", &PanelPause::btnRetry);
  d.Field("btnContinue", &PanelPause::btnContinue);
  d.Field("btnExit", &PanelPause::btnExit);
  d.Field("sliderMusic", &PanelPause::sliderMusic);
  d.Field("sliderSound", &PanelPause::sliderSound);
}

}  // namespace stackrunner
