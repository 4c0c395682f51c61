/*
 * Checks how a slider turns values set from code and pointer drags into its value, its listener
 * calls and the places of its fill and handle. The first two tests set the value directly; the
 * others build a SliderScene, which feeds pointer events in and steps the engine after each one.
 * The track is 600 units long and centred on the canvas, so a handle centre at x from the middle
 * means the value (x + 300) / 600.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing_support::UiTestScene;

// The last row pins the order of the two steps: 0 is clamped to 0.5 and then rounded to 1, while
// rounding first and clamping afterwards would end at 0.5.
TEST(Slider, ClampsAndRoundsItsValue) {
  struct Case {
    float min, max;
    bool whole;
    float set, want;
  } cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1.f},     {0, 1, false, -0.5f, 0.f},
      {0, 10, true, 3.4f, 3.f},    {0, 10, true, 3.6f, 4.f},     {2, 5, false, 0.f, 2.f},
      {0, 10, true, 12.f, 10.f},   {0.5f, 2.5f, true, 0.f, 1.f},
  };
  UiTestScene scene;
  Slider* slider =
      scene.Widget("Slider", nullptr, {0, 0}, {600, 40})->GetGameObject()->AddComponent<Slider>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    // The same slider serves every row, so the range is written before SetValue, which has to
    // apply the new limits.
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.want);
  }
}

TEST(Slider, TellsListenersOnlyOfRealChanges) {
  UiTestScene scene;
  Slider* slider = scene.Widget("SoundVolume", nullptr, {0, 0}, {600, 40})
                       ->GetGameObject()
                       ->AddComponent<Slider>();
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });
  slider->SetValue(0.3f);
  slider->SetValue(0.3f);  // same value
  slider->SetValue(2.f);   // clamped to 1
  slider->SetValue(3.f);   // still 1
  slider->SetValueWithoutNotify(0.2f);
  EXPECT_EQ(heard, (std::vector<float>{0.3f, 1.f}));
  EXPECT_FLOAT_EQ(slider->Value(), 0.2f);
}

struct SliderScene : UiTestScene {
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> heard;

  SliderScene() {
    RectTransform* track = Widget("Slider", nullptr, {0, 0}, {600, 40});  // x 240..840
    track->GetGameObject()->AddComponent<Image>();
    fill = Widget("Fill", track->GetTransform(), {0, 0}, {0, 0});
    // The fill lies over the track, so it must not catch the pointer meant for the track.
    fill->GetGameObject()->AddComponent<Image>()->raycastTarget = false;
    handle = Widget("Handle", track->GetTransform(), {0, 0}, {40, 40});
    handle->GetGameObject()->AddComponent<Image>();
    slider = track->GetGameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Set before the listener is attached, so that heard starts out empty.
    slider->SetValueWithoutNotify(0.f);
    slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
  }
  void Down(float x) {
    Input::PointerDown(0, Screen({x, 0}));
    Step();
  }
  void Move(float x) {
    Input::PointerMove(0, Screen({x, 5}));
    Step();
  }
  void Up(float x) {
    Input::PointerUp(0, Screen({x, 0}));
    Step();
  }
};

TEST(Slider, DraggingTheHandleSetsTheValue) {
  SliderScene s;
  s.Down(-300);  // on the handle at the left end
  EXPECT_TRUE(s.heard.empty()) << "grabbing the handle does not move it";
  s.Move(0);
  EXPECT_FLOAT_EQ(s.slider->Value(), 0.5f);
  EXPECT_NEAR(s.fill->CanvasRect().Width(), 300.f, 1e-3f) << "the fill follows";
  EXPECT_NEAR(s.handle->CanvasPosition().x, 540.f, 1e-3f) << "the handle follows";
  // 500 is past the track's end at 300, so the value stops at 1.
  s.Move(500);  // beyond the end
  EXPECT_FLOAT_EQ(s.slider->Value(), 1.f);
  s.Up(500);
  s.Move(-100);  // not pressed any more
  EXPECT_EQ(s.heard, (std::vector<float>{0.5f, 1.f}));
}

TEST(Slider, PressingTheTrackJumpsThereAndAGrabKeepsItsOffset) {
  SliderScene s;
  s.Down(150);  // three quarters along the track
  EXPECT_FLOAT_EQ(s.slider->Value(), 0.75f);
  s.Up(150);
  // The handle's centre is at 150 for 0.75 and it reaches 20 units to each side, so 160 grabs it
  // instead of jumping.
  s.Down(160);  // on the handle, 10 units right of its centre
  s.Move(10);   // the centre lands 10 units left of the pointer: the middle
  EXPECT_FLOAT_EQ(s.slider->Value(), 0.5f);
  s.Up(10);
}

TEST(Slider, ANonInteractableSliderIgnoresDrags) {
  SliderScene s;
  s.slider->interactable = false;
  // On an interactable slider this press would give 0.75, as in the test above.
  s.Down(150);
  s.Move(200);
  s.Up(200);
  EXPECT_FLOAT_EQ(s.slider->Value(), 0.f);
  EXPECT_TRUE(s.heard.empty());
}

}  // namespace
}  // namespace engine
