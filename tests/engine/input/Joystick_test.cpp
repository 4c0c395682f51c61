/*
 * Checks the joystick's arithmetic without an engine: press, drag and release a stick, then read
 * its axes and knob.
 */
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

}  // namespace
}  // namespace engine
