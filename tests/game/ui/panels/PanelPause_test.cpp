/*
 * Drives the pause and settings dialogs from their real templates and checks what they do to the
 * time scale, the posted events, the saved preferences and the audio and vibration outputs. The
 * fixtures build on PanelScene, which opens panels under a canvas, steps frames by hand and
 * journals bus events in `posted`. A test opens a panel, clicks a button or moves a slider, then
 * reads the result from that shared state. Saved values are read after the store is reopened, so a
 * change that was set but not flushed fails. Destroyed panels are checked a frame later through a
 * Ref.
 */
#include "game/ui/panels/PanelPause.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/Vibration.h"
#include "game/core/KeySave.h"
#include "game/ui/panels/PanelSetting.h"
#include "tests/game/ui/panels/PanelScene.h"

namespace stackrunner {
namespace {

class PanelPauseTest : public ::testing::Test, public panel_test::PanelScene {
 protected:
  PanelPauseTest() { Set(KeySave::CurrentLevel, 4); }
};

TEST_F(PanelPauseTest, FreezesTheGameUntilAnyWayOutWhichPostsItsEventOnce) {
  struct Case {
    const char* name;
    std::function<engine::Button*(PanelPause&)> button;
    std::vector<EventID> posted;
  };
  const std::vector<Case> cases = {
      {"home", [](PanelPause& p) { return p.btnHome.Get(); }, {EventID::BackHome}},
      {"retry", [](PanelPause& p) { return p.btnRetry.Get(); }, {EventID::RePlay}},
      {"continue", [](PanelPause& p) { return p.btnContinue.Get(); }, {}},
      {"close", [](PanelPause& p) { return p.btnExit.Get(); }, {}},
  };
  // The listeners of BackHome run while the game is still frozen.
  float scaleWhenPosted = -1.f;
  // The listener writes to a local by reference, so BackHome must not be posted once this test
  // body has returned.
  EventDispatcherExtension::RegisterListener(
      nullptr, EventID::BackHome, [&scaleWhenPosted](engine::Component*, const std::any&) {
        scaleWhenPosted = engine::Time::TimeScale();
      });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    posted.clear();
    // -1 is neither the frozen nor the running scale, so finding it later means BackHome was not
    // posted in this case.
    scaleWhenPosted = -1.f;
    // Instantiated directly because Open() steps a frame before returning, which would hide
    // whether the freeze happens during creation.
    engine::GameObject* object =
        engine::Resources::Instantiate("UI/PanelPause", screen->GetTransform());
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);  // frozen at once, before another frame runs
    PanelPause* pause = object->GetComponent<PanelPause>();
    // Taken while the panel exists; after the closing frame the raw pointer can no longer be used
    // to ask whether it is live.
    const engine::Ref<PanelPause> alive(pause);
    Frames(1);
    // Runs 25 frames of 0.02 s. The steps count real time, so the loop ends even though game time
    // stands still.
    Seconds(0.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    engine::Button* button = c.button(*pause);
    button->Click();
    button->Click();  // a second press in the same frame does nothing more
    EXPECT_EQ(posted, c.posted);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    // Home expects 0 because its event goes out before the scale returns to 1; retry posts RePlay
    // instead, so it keeps -1.
    EXPECT_EQ(scaleWhenPosted, c.posted == std::vector<EventID>{EventID::BackHome} ? 0.f : -1.f);
    Frames(1);
    EXPECT_FALSE(alive.IsLive());
    EXPECT_EQ(Committed(KeySave::CurrentLevel), 4);  // leaving never advances the level
  }
}

// Both volume panels share the sliders: they show what is saved and save, flush and apply
// every change at once.
class VolumeSlidersTest : public ::testing::Test, public panel_test::PanelScene {
 protected:
  VolumeSlidersTest() {
    engine::GameObject* music = engine::GameObject::Create("Music");
    musicSource = music->AddComponent<engine::AudioSource>();
    // A base volume other than 1 tells scaling from plain assignment: with the slider at 0.25 the
    // source must read 0.15, not 0.25.
    musicSource->volume = 0.6f;
    music->AddComponent<MusicManager>()->audioBG = {musicSource};
    Frames(1);
  }
  engine::AudioSource* musicSource = nullptr;
};

TEST_F(VolumeSlidersTest, ShowSavedValuesAndSaveAndApplyEveryChange) {
  struct Case {
    const char* path;
    std::function<engine::Slider*(engine::GameObject*)> music, sound;
  };
  const std::vector<Case> cases = {
      {"UI/PanelPause",
       [](engine::GameObject* p) { return p->GetComponent<PanelPause>()->sliderMusic.Get(); },
       [](engine::GameObject* p) { return p->GetComponent<PanelPause>()->sliderSound.Get(); }},
      {"UI/PanelSetting",
       [](engine::GameObject* p) { return p->GetComponent<PanelSetting>()->sliderMusic.Get(); },
       [](engine::GameObject* p) { return p->GetComponent<PanelSetting>()->sliderSound.Get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Without this the second panel would find the 0.3 sound volume saved by the first, and the
    // absent-key checks would fail.
    engine::Prefs::DeleteAll();
    engine::Prefs::SetFloat(KeySave::MusicVolume, 0.4f);
    engine::Prefs::Save();
    engine::GameObject* panel = Open(c.path);
    engine::Slider* music = c.music(panel);
    engine::Slider* sound = c.sound(panel);
    EXPECT_EQ(music->minValue, 0.f);
    EXPECT_EQ(music->maxValue, 1.f);
    EXPECT_EQ(sound->maxValue, 1.f);
    EXPECT_FLOAT_EQ(music->Value(), 0.4f);
    EXPECT_FLOAT_EQ(sound->Value(), 0.f);                       // absent reads 0
    EXPECT_FALSE(engine::Prefs::HasKey(KeySave::SoundVolume));  // showing writes nothing

    sound->SetValue(0.3f);
    saves.Reopen();
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(KeySave::SoundVolume, -1.f), 0.3f);
    EXPECT_FLOAT_EQ(fx->volume, 0.3f);  // the next effect plays at that volume

    music->SetValue(0.25f);
    saves.Reopen();
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(KeySave::MusicVolume, -1.f), 0.25f);
    EXPECT_FLOAT_EQ(musicSource->volume, 0.6f * 0.25f);  // the music follows at once
    engine::Object::Destroy(panel);
    // The pause panel is destroyed here without a press on its buttons, so the scale is put back
    // by hand for the next case.
    engine::Time::SetTimeScale(1.f);
    Frames(1);
  }
}

TEST_F(VolumeSlidersTest, SettingsPanelOpensTheRatePanelStaysOpenAndPausesNothing) {
  PanelSetting* setting = OpenPanel<PanelSetting>("UI/PanelSetting");
  const engine::Ref<PanelSetting> alive(setting);
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
  setting->btnMoreGame->Click();
  // The journal covers just the seven event kinds PanelScene registers, so an empty list speaks
  // for those alone.
  EXPECT_TRUE(posted.empty());
  setting->btnRate->Click();
  EXPECT_EQ(posted, std::vector<EventID>{EventID::ShowRate});
  Frames(1);
  EXPECT_TRUE(alive.IsLive());
  setting->btnExit->Click();
  Frames(1);
  EXPECT_FALSE(alive.IsLive());
}

TEST_F(VolumeSlidersTest, SettingsPanelSwitchesVibrationAndTheEndPanelsObeyIt) {
  std::vector<std::vector<int>> felt;
  engine::Platform::SetVibrator([&felt](const std::vector<int>& p) { felt.push_back(p); });
  PanelSetting* setting = OpenPanel<PanelSetting>("UI/PanelSetting");
  EXPECT_EQ(setting->txtVibrate->text, "ON");               // nothing saved: on
  EXPECT_FALSE(engine::Prefs::HasKey(KeySave::Vibration));  // showing writes nothing
  const engine::Color on =
      setting->btnVibrate->GetGameObject()->GetComponent<engine::Image>()->color;

  struct Case {
    const char* panel;
    Vibration::Moment moment;
  };
  // The order follows the toggle: vibration starts on, so the first click gives false and the
  // second gives true.
  for (bool vibrate : {false, true}) {
    setting->btnVibrate->Click();
    saves.Reopen();
    EXPECT_EQ(engine::Prefs::GetInt(KeySave::Vibration, -1), vibrate ? 1 : 0);
    EXPECT_EQ(setting->txtVibrate->text, vibrate ? "ON" : "OFF");
    EXPECT_EQ(setting->btnVibrate->GetGameObject()->GetComponent<engine::Image>()->color == on,
              vibrate);
    for (const Case& c : {Case{"UI/PanelWin", Vibration::Moment::Win},
                          Case{"UI/PanelLose", Vibration::Moment::Lose}}) {
      SCOPED_TRACE(c.panel);
      // Drops earlier patterns so that the comparison below sees only what opening this end panel
      // produced: exactly one pattern, or none when switched off.
      felt.clear();
      engine::GameObject* end = Open(c.panel);
      EXPECT_EQ(felt, vibrate ? std::vector<std::vector<int>>{Vibration::Pattern(c.moment)}
                              : std::vector<std::vector<int>>{});
      engine::Object::Destroy(end);
      Frames(1);
    }
  }
}

}  // namespace
}  // namespace stackrunner
