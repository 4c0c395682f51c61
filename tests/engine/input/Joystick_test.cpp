#include "engine/input/Joystick.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Joystick, MapsTheOffsetPastTheDeadZoneToMinusOneOne) {
  const JoystickSettings settings{10.f, 110.f};  // 100 units from dead zone to full
  struct Case {
    glm::vec2 offset;
    float wantX;
  } cases[] = {
      {{0, 0}, 0.f},       {{10, 0}, 0.f},     {{-10, 40}, 0.f}, {{11, 0}, 0.01f},
      {{60, 0}, 0.5f},     {{-60, 0}, -0.5f},  {{110, 0}, 1.f},  {{500, 0}, 1.f},
      {{-500, -90}, -1.f}, {{35, 300}, 0.25f},  // vertical movement does not steer
  };
  // Pressing away from the origin shows that only the offset from the press counts; {35, 300}
  // reads (35 - 10) / 100 = 0.25.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset.x);
    Joystick stick;
    stick.Press(3, {400, 800});
    stick.Drag(glm::vec2(400, 800) + c.offset);
    EXPECT_NEAR(stick.Axis(0, settings), c.wantX, 1e-5f);
  }
}

TEST(Joystick, ReadsZeroOnceReleasedAndCutsTheKnobAtTheRadius) {
  const JoystickSettings settings{10.f, 100.f};
  Joystick stick;
  stick.Press(0, {0, 0});
  stick.Drag({300, 400});
  EXPECT_FLOAT_EQ(glm::length(stick.Knob(settings)), 100.f);
  // The axis uses the uncut offset of 400; a knob cut to (60, 80) would read only (80 - 10) / 90,
  // about 0.78.
  EXPECT_FLOAT_EQ(stick.Axis(1, settings), 1.f);
  stick.Release();
  EXPECT_FALSE(stick.IsHeld());
  EXPECT_EQ(stick.Axis(0, settings), 0.f);
  stick.Drag({50, 0});  // a stray move after the release
  EXPECT_EQ(stick.Axis(0, settings), 0.f);
}

TEST(Joystick, TheResponseCurveIsGentleNearTheCentreAndFullAtTheRadius) {
  // u is the share of the way from the dead zone (10) to the radius (110).
  struct Case {
    float expo;
    float offset;
    float want;
  } cases[] = {
      {0.5f, 10.f, 0.f},     {0.5f, 20.f, 0.0505f},  // u 0.1: half of linear, plus u^3 / 2
      {0.5f, 60.f, 0.3125f}, {0.5f, -60.f, -0.3125f}, {0.5f, 110.f, 1.f},  {0.5f, 400.f, 1.f},
      {1.f, 60.f, 0.125f},   {0.f, 60.f, 0.5f},       {3.f, 60.f, 0.125f},  // cut to 0..1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "expo " << c.expo << ", offset " << c.offset);
    JoystickSettings settings{10.f, 110.f, c.expo};
    Joystick stick;
    stick.Press(0, {0, 0});
    stick.Drag({c.offset, 0});
    EXPECT_NEAR(stick.Axis(0, settings), c.want, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
