/*
 * Checks how a custom button reacts to a finger: a press shrinks and lowers it, and a release
 * restores it and plays one sound. The fixture builds the button on the panel scene's screen and
 * keeps its engine button, so tests can change that button or listen to it. Some tests send the
 * pointer through the engine's input and step a frame; others call the handlers directly to
 * control their exact order.
 */
#include "game/ui/panels/UIButtonCustom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui/panels/PanelScene.h"

namespace stackrunner {
namespace {

class UIButtonCustomTest : public ::testing::Test, public panel_test::PanelScene {
 protected:
  // A 300 x 120 button in the middle of the screen, at `scale`, 40 units above the centre.
  UIButtonCustom* MakeButton(const glm::vec3& scale = glm::vec3(1.f)) {
    engine::GameObject* object = engine::GameObject::Create("Button", screen->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {300.f, 120.f};
    rect->SetAnchoredPosition({0.f, 40.f});
    // The scale is set before UIButtonCustom is added, because the component takes its resting
    // scale from the object.
    object->GetTransform()->SetLocalScale(scale);
    object->AddComponent<engine::Image>();
    button = object->AddComponent<engine::Button>();
    return object->AddComponent<UIButtonCustom>();
  }
  // A press (or release) of the finger on the screen's centre, 40 units up.
  void Press() {
    engine::Input::PointerDown(0, {540.f, 1000.f});
    // The frame lets the UI handle the pointer before a test reads the result.
    Frames(1);
  }
  void Release() {
    engine::Input::PointerUp(0, {540.f, 1000.f});
    Frames(1);
  }
  static float Y(const UIButtonCustom* b) { return b->GetTransform()->LocalPosition().y; }
  static glm::vec3 Scale(const UIButtonCustom* b) { return b->GetTransform()->LocalScale(); }

  engine::Button* button = nullptr;
};

TEST_F(UIButtonCustomTest, PressShrinksAndSinksReleaseRestoresAndTheClickSounds) {
  UIButtonCustom* custom = MakeButton();
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  const float y = Y(custom);
  Press();
  EXPECT_TRUE(custom->bDown);
  EXPECT_EQ(Scale(custom), glm::vec3(0.95f));
  EXPECT_FLOAT_EQ(Y(custom), y - 5.f);
  EXPECT_TRUE(Sounds().empty());
  Release();
  EXPECT_FALSE(custom->bDown);
  EXPECT_EQ(Scale(custom), glm::vec3(1.f));
  EXPECT_FLOAT_EQ(Y(custom), y);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"click"});
}

TEST_F(UIButtonCustomTest, NonInteractableButtonDoesNothing) {
  UIButtonCustom* custom = MakeButton();
  // Set after the component exists, so the flag has to be respected at press time.
  button->interactable = false;
  const float y = Y(custom);
  Press();
  EXPECT_FALSE(custom->bDown);
  Release();
  EXPECT_EQ(Scale(custom), glm::vec3(1.f));
  EXPECT_FLOAT_EQ(Y(custom), y);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(UIButtonCustomTest, ItsOwnClipPlaysInsteadOfTheClick) {
  UIButtonCustom* custom = MakeButton();
  custom->customAudio = Clip("fanfare");
  Press();
  Release();
  EXPECT_EQ(Sounds(), std::vector<std::string>{"fanfare"});
}

TEST_F(UIButtonCustomTest, SecondPressWithoutAReleaseChangesNothing) {
  UIButtonCustom* custom = MakeButton();
  const float y = Y(custom);
  const engine::PointerEventData data;
  custom->OnPointerDown(data);
  // A second shrink would give 0.9 and y - 10. Taking the sunken position as the resting one would
  // leave the release at y - 5.
  custom->OnPointerDown(data);
  EXPECT_EQ(Scale(custom), glm::vec3(0.95f));
  EXPECT_FLOAT_EQ(Y(custom), y - 5.f);
  custom->OnPointerUp(data);
  EXPECT_FLOAT_EQ(Y(custom), y);
}

TEST_F(UIButtonCustomTest, RestingScaleIsTheHorizontalScaleAndBecomesUniform) {
  struct Case {
    glm::vec3 scale;
    float resting;
  };
  // A width of 2 rests at 2 and is pressed to 1.95 on all axes. A width of 0 falls back to 1, not
  // to the height of 3, and is pressed to 0.95.
  for (const Case& c : {Case{{2.f, 1.f, 1.f}, 2.f}, Case{{0.f, 3.f, 1.f}, 1.f}}) {
    SCOPED_TRACE(c.scale.x);
    UIButtonCustom* custom = MakeButton(c.scale);
    EXPECT_EQ(custom->localSacleXOrinignal, c.resting);
    EXPECT_EQ(custom->btn.Get(), button);  // taken from its own object
    const engine::PointerEventData data;
    custom->OnPointerDown(data);
    EXPECT_EQ(Scale(custom), glm::vec3(c.resting - 0.05f));
    custom->OnPointerUp(data);
    EXPECT_EQ(Scale(custom), glm::vec3(c.resting));
    engine::Object::Destroy(custom->GetGameObject());
    // Destruction waits for the frame, so this step removes the button before the next case builds
    // its own.
    Frames(1);
  }
}

}  // namespace
}  // namespace stackrunner
