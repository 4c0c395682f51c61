/*
 * Checks that an image takes its aspect and its native size from the sprite's table entry, and
 * that a sprite without an entry leaves the size alone.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing_support::UiTestScene;

TEST(Image, TakesItsNativeSizeAndAspectFromTheSpriteTable) {
  UiTestScene scene;
  SpriteTable::Set("UI/coin", SpriteInfo{{64, 32}, {0, 0, 0, 0}});
  Image* image = scene.MakeImage("Coin", {0, 0}, {200, 200});
  image->sprite = "UI/coin";
  image->preserveAspect = true;
  // The 64 x 32 sprite is 2:1, so the 200 wide box leaves a drawn height of 100, centred.
  const Rect fitted = image->DrawRect();
  EXPECT_EQ(fitted.size, glm::vec2(200, 100)) << "a wide sprite keeps its aspect";
  EXPECT_EQ(fitted.Center(), glm::vec2(0, 0));

  image->SetNativeSize();
  EXPECT_EQ(image->GetRectTransform()->Size(), glm::vec2(64, 32));

  LogCapture log;
  image->sprite = "UI/missing";
  image->SetNativeSize();
  EXPECT_EQ(log.Count(LogLevel::Warning, "UI: [UI/missing] sprite size unknown"), 1);
  EXPECT_EQ(image->GetRectTransform()->Size(), glm::vec2(64, 32));
  // The table is filled through static calls and not through the scene, so the entry is removed by
  // hand.
  SpriteTable::Clear();
}

}  // namespace
}  // namespace engine
