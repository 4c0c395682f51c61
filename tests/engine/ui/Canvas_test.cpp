/*
 * Checks how a canvas turns the screen size into a scale and a size in its own units, and what a
 * canvas placed inside another one keeps for itself.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing_support::UiTestScene;

TEST(Canvas, ScalesToTheScreenByMatchingWidthOrHeight) {
  struct Case {
    glm::vec2 screen;
    float match;
    // Expected screen pixels per canvas unit; the screen size divided by it gives wantSize. With
    // 2340 / 1920 = 1.21875 the width becomes 1080 / 1.21875, about 886 units.
    float wantScale;
    glm::vec2 wantSize;
  } cases[] = {
      {{1080, 1920}, 0.f, 1.f, {1080, 1920}},
      {{540, 960}, 0.5f, 0.5f, {1080, 1920}},  // same aspect: any match
      {{1080, 2340}, 0.f, 1.f, {1080, 2340}},  // a tall phone, width kept
      {{1080, 2340}, 1.f, 2340.f / 1920.f, {1080 * 1920.f / 2340.f, 1920}},
      // Half way: the geometric mean of the two scales.
      {{2160, 1920}, 0.5f, std::sqrt(2.f), {2160 / std::sqrt(2.f), 1920 / std::sqrt(2.f)}},
  };
  UiTestScene scene;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.match);
    Canvas::SetScreenSize(c.screen.x, c.screen.y);
    // Every case reuses the one canvas, so screen size and match must both be set before the
    // reads.
    scene.canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scene.canvas->ScaleFactor(), c.wantScale, 1e-4f);
    EXPECT_NEAR(scene.canvas->Size().x, c.wantSize.x, 1e-2f);
    EXPECT_NEAR(scene.canvas->Size().y, c.wantSize.y, 1e-2f);
    // A point there and back shows only that the two conversions undo each other.
    const glm::vec2 p = scene.canvas->ScreenToCanvas({100, 700});
    EXPECT_NEAR(scene.canvas->CanvasToScreen(p).x, 100, 1e-3f);
    EXPECT_NEAR(scene.canvas->CanvasToScreen(p).y, 700, 1e-3f);
  }
}

TEST(Canvas, NestedCanvasLaysOutInsideItsRoot) {
  UiTestScene scene;
  RectTransform* inner = scene.Widget("Popup", nullptr, {0, 0}, {300, 300});
  Canvas* nested = inner->GetGameObject()->AddComponent<Canvas>();
  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_EQ(nested->RootCanvas(), scene.canvas);
  EXPECT_EQ(inner->Size(), glm::vec2(300, 300)) << "a nested canvas keeps its own rectangle";
  EXPECT_EQ(inner->RootCanvas(), scene.canvas);
}

}  // namespace
}  // namespace engine
