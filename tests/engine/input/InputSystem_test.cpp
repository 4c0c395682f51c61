/*
 * Feeds simulated pointer and key events to the input system and checks the axis, button and
 * pointer values that Input reports, with and without a FloatingJoystick in the scene. Pointer
 * events are queued until a Step applies them, so the tests feed, step, then read. With the
 * scene's dead zone of 10 and radius of 110, a sideways drag of 60 units reads (60 - 10) / 100 =
 * 0.5.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing_support::UiTestScene;

struct SteerScene : UiTestScene {
  SteerScene() {
    InputSystem* input = engine.GetSystem<InputSystem>();
    input->settings = JoystickSettings{10.f, 110.f};
  }
  float Horizontal() { return Input::GetAxis("Horizontal"); }
  // Each pointer helper feeds one event and runs one frame, so the axis can be read straight after
  // the call.
  void Down(glm::vec2 at, int id = 0) {
    Input::PointerDown(id, Screen(at));
    Step();
  }
  void Move(glm::vec2 at, int id = 0) {
    Input::PointerMove(id, Screen(at));
    Step();
  }
  void Up(glm::vec2 at, int id = 0) {
    Input::PointerUp(id, Screen(at));
    Step();
  }
};

TEST(InputSystem, ADragOnOpenScreenSteersUntilReleased) {
  SteerScene s;
  s.Down({-200, -300});
  EXPECT_EQ(s.Horizontal(), 0.f);
  s.Move({-140, -250});  // 60 to the right of where it started
  EXPECT_FLOAT_EQ(s.Horizontal(), 0.5f);
  s.Move({-400, -100});  // 200 to the left: past the radius
  EXPECT_FLOAT_EQ(s.Horizontal(), -1.f);
  // Only 5 units left of the start at x = -200; the 300 units of upward movement do not count.
  s.Move({-205, 0});  // back inside the dead zone
  EXPECT_EQ(s.Horizontal(), 0.f);
  s.Move({-100, 0});
  EXPECT_GT(s.Horizontal(), 0.f);
  s.Up({-100, 0});
  EXPECT_EQ(s.Horizontal(), 0.f);
}

TEST(InputSystem, TheRadiusIsInLayoutUnitsOnAnyScreen) {
  SteerScene s;
  Canvas::SetScreenSize(540, 960);  // one pixel is two layout units
  // Both events go in before a single Step, so one frame must apply the press and then the move.
  // Taken as raw pixels, 30 would read (30 - 10) / 100 = 0.2.
  Input::PointerDown(0, {100, 100});
  Input::PointerMove(0, {130, 100});  // 30 pixels = 60 units
  s.Step();
  EXPECT_FLOAT_EQ(s.Horizontal(), 0.5f);
}

TEST(InputSystem, DragsThatStartOnTheInterfaceDoNotSteer) {
  SteerScene s;
  s.MakeButton("AddCube", {300, -700}, {200, 200});
  s.MakeImage("CoinCounter", {300, 800}, {300, 100});  // catches the pointer, no handler
  for (const glm::vec2 start : {glm::vec2(300, -700), glm::vec2(300, 800)}) {
    SCOPED_TRACE(start.y);
    s.Down(start);
    // 150 units to the left would read -1 if this drag steered; what the press landed on decides,
    // even after the finger has left the button.
    s.Move(start + glm::vec2(-150, 0));
    EXPECT_EQ(s.Horizontal(), 0.f);
    s.Up(start + glm::vec2(-150, 0));
  }
}

TEST(InputSystem, OnlyTheFirstFingerSteers) {
  SteerScene s;
  s.Down({0, -300}, 1);
  s.Down({-300, 0}, 2);
  s.Move({-500, 0}, 2);  // the second finger drags far left
  EXPECT_EQ(s.Horizontal(), 0.f);
  s.Move({60, -300}, 1);
  EXPECT_FLOAT_EQ(s.Horizontal(), 0.5f);
  s.Up({60, -300}, 1);
  // Finger 2 is still down and now 300 left of its own start, which would read -1 if it had
  // inherited the steering.
  s.Move({-600, 0}, 2);
  EXPECT_EQ(s.Horizontal(), 0.f) << "the second finger does not take over";
}

TEST(InputSystem, ArrowKeysSteerWhileNoDragDoes) {
  SteerScene s;
  Input::KeyDown(Key::Left);
  s.Step();
  EXPECT_EQ(s.Horizontal(), -1.f);
  Input::KeyDown(Key::Right);
  s.Step();
  EXPECT_EQ(s.Horizontal(), 0.f) << "both arrows cancel out";
  Input::KeyUp(Key::Left);
  s.Step();
  EXPECT_EQ(s.Horizontal(), 1.f);
  // Right is still held and would read 1 by itself.
  s.Down({0, 0});
  s.Move({-60, 0});
  EXPECT_FLOAT_EQ(s.Horizontal(), -0.5f) << "a drag wins over the keys";
}

TEST(InputSystem, AnOverridePinsAnAxis) {
  SteerScene s;
  Input::SetAxisOverride("Horizontal", 0.3f);
  s.Down({0, 0});
  s.Move({-200, 0});
  EXPECT_FLOAT_EQ(s.Horizontal(), 0.3f);
  Input::ClearAxisOverride("Horizontal");
  // No Step in between: clearing shows on the next read, and the held drag of 200 to the left
  // counts again.
  EXPECT_FLOAT_EQ(s.Horizontal(), -1.f);

  LogCapture log;
  EXPECT_EQ(Input::GetAxis("Jump"), 0.f);
  EXPECT_EQ(Input::GetAxis("Jump"), 0.f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "INPUT: [axis Jump] unknown axis"), 1);
}

TEST(InputSystem, PointerStateChangesAtTheNextFrameAndLastsOneFrame) {
  SteerScene s;
  Input::PointerDown(0, s.Screen({0, 0}));
  EXPECT_FALSE(Input::GetMouseButton(0)) << "queued until the input phase";
  s.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::AnyPointerDown());
  EXPECT_TRUE(Input::GetMouseButton(0));
  s.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::PointerDown(5, s.Screen({100, 0}));  // a second finger is not button 0
  s.Step();
  EXPECT_TRUE(Input::AnyPointerDown());
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::PointerCount(), 2);
  Input::PointerUp(0, s.Screen({0, 0}));
  s.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::PointerCount(), 1);
}

TEST(FloatingJoystick, TunesTheStickAndShowsItWhereTheDragStarted) {
  SteerScene s;
  // A full-screen transparent catcher under the buttons, carrying the joystick.
  Image* catcher = s.MakeImage("Joystick", {0, 0}, {1080, 1920});
  catcher->color = kClear;
  // A plain image would block steering, as CoinCounter does above; with this component, a drag
  // that starts on the image steers.
  auto* joystick = catcher->GetGameObject()->AddComponent<FloatingJoystick>();
  joystick->deadZone = 0.f;
  joystick->radius = 100.f;
  RectTransform* back = s.Widget("Background", catcher->GetTransform(), {0, 0}, {200, 200});
  RectTransform* knob = s.Widget("Handle", back->GetTransform(), {0, 0}, {80, 80});
  joystick->background = back;
  joystick->handle = knob;
  s.MakeButton("Pause", {-400, 800}, {120, 120});
  s.Step();
  EXPECT_FALSE(back->GetGameObject()->ActiveSelf()) << "hidden until a drag";

  s.Down({100, -200});
  s.Move({150, -200});
  // (50 - 0) / 100 = 0.5, where the scene's own settings would give (50 - 10) / 100 = 0.4.
  EXPECT_FLOAT_EQ(s.Horizontal(), 0.5f) << "its own radius applies";
  EXPECT_TRUE(back->GetGameObject()->ActiveSelf());
  // Drag positions count from the centre of the 1080 x 1920 canvas, so this is 540 + 100 and 960 -
  // 200.
  EXPECT_EQ(back->CanvasPosition(), glm::vec2(640, 760));
  s.Move({400, -200});
  EXPECT_EQ(knob->AnchoredPosition(), glm::vec2(100, 0)) << "the knob stops at the radius";
  s.Up({400, -200});
  EXPECT_FALSE(back->GetGameObject()->ActiveSelf());

  s.Down({-400, 800});  // the pause button sits above the catcher
  s.Move({-300, 800});
  EXPECT_EQ(s.Horizontal(), 0.f);
  s.Up({-300, 800});
}

}  // namespace
}  // namespace engine
