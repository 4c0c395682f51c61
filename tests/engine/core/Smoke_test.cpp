/*
 * Steps an engine without objects once and expects one counted frame.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

TEST(Engine, StepsAnEmptyWorld) {
  engine::Engine e;
  e.Step(0.016f);
  EXPECT_EQ(e.GetTime().frameCount, 1);
}
