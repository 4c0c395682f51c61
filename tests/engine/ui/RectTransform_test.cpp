#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing_support::UiTestScene;

void ExpectVecNear(glm::vec2 got, glm::vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what << " x";
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what << " y";
}

TEST(RectTransform, PlacesItsRectangleByAnchorsPivotAndSize) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 wantMin, wantSize;
  } cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {490, 935}, {100, 50}},
      {"top right corner, inset",
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -30},
       {200, 100},
       {860, 1790},
       {200, 100}},
      {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {10, 20}, {50, 50}},
      {"left pivot at the centre",
       {.5f, .5f},
       {.5f, .5f},
       {0, .5f},
       {0, 0},
       {100, 100},
       {540, 910},
       {100, 100}},
      {"stretched, margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-100, -200},
       {50, 100},
       {980, 1720}},
      {"top bar stretched across",
       {0, 1},
       {1, 1},
       {.5f, 1},
       {0, -10},
       {-40, 120},
       {20, 1790},
       {1040, 120}},
      {"stretched with a pivot off centre",
       {0, 0},
       {1, 0},
       {0, 0},
       {30, 40},
       {-60, 80},
       {30, 40},
       {1020, 80}},
  };
  UiTestScene scene;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rect = scene.Widget(c.name, nullptr, {0, 0}, {0, 0});
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    rect->sizeDelta = c.sizeDelta;
    rect->SetAnchoredPosition(c.position);
    const Rect got = rect->CanvasRect();
    ExpectVecNear(got.min, c.wantMin, "min");
    ExpectVecNear(got.size, c.wantSize, "size");
    ExpectVecNear(rect->Size(), c.wantSize, "Size()");
    // The Transform holds the pivot's place relative to the canvas centre (the parent's
    // pivot), so world positions and tweens agree with the layout.
    ExpectVecNear(glm::vec2(rect->GetTransform()->LocalPosition()),
                  c.wantMin + c.pivot * c.wantSize - glm::vec2(540, 960), "local position");
  }
}

TEST(RectTransform, NestsInsideItsParentsRectangle) {
  UiTestScene scene;
  RectTransform* panel = scene.Widget("Panel", nullptr, {100, 0}, {400, 200});
  RectTransform* corner = scene.Widget("Corner", panel->GetTransform(), {10, -10}, {50, 50});
  corner->anchorMin = corner->anchorMax = corner->pivot = {0, 1};
  // The panel spans x 440..840, y 860..1060; the corner hangs from its top-left.
  const Rect got = corner->CanvasRect();
  ExpectVecNear(got.min, {450, 1000}, "min");
  ExpectVecNear(got.size, {50, 50}, "size");

  // Scaling the panel scales what is inside it about the panel's pivot.
  panel->GetTransform()->SetLocalScale({2, 2, 1});
  const Rect scaled = corner->CanvasRect();
  ExpectVecNear(scaled.min, {640 - 400 + 20, 960 + 200 - 20 - 100}, "scaled min");
  ExpectVecNear(scaled.size, {100, 100}, "scaled size");
}

TEST(RectTransform, AnchoredPositionAndTransformFollowEachOther) {
  UiTestScene scene;
  RectTransform* rect = scene.Widget("Button", nullptr, {0, 0}, {200, 100});
  rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
  rect->SetAnchoredPosition({-20, -30});
  Transform* t = rect->GetTransform();

  // A tween or press feedback moves the Transform: the anchored position follows.
  t->SetLocalPosition(t->LocalPosition() + glm::vec3(0, -5, 0));
  ExpectVecNear(rect->AnchoredPosition(), {-20, -35}, "after a Transform move");

  // Writing the field directly wins at the next refresh.
  rect->anchoredPosition = {-50, -30};
  scene.Step();
  ExpectVecNear(glm::vec2(t->LocalPosition()), {540 - 50, 960 - 30}, "after a field write");

  // A taller screen (matching width) grows the canvas; the corner keeps its inset.
  Canvas::SetScreenSize(1080, 2340);
  scene.Step();
  ExpectVecNear(rect->AnchoredPosition(), {-50, -30}, "anchored position kept");
  ExpectVecNear(rect->CanvasRect().Max(), {1030, 2310}, "top-right corner");
}

TEST(RectTransform, TheFirstRefreshTakesWhicheverPositionWasGiven) {
  UiTestScene scene;
  RectTransform* byTransform = nullptr;
  RectTransform* byAnchors = nullptr;
  {
    World::AwakeBatch batch(scene.engine.GetWorld());  // as a template is instantiated
    GameObject* toast = GameObject::Create("txtNum", scene.Root());
    toast->GetTransform()->SetLocalPosition({-60, 0, 0});
    byTransform = toast->AddComponent<RectTransform>();
    byTransform->anchorMin = byTransform->anchorMax = {0, 0};
    GameObject* flag = GameObject::Create("Flag", scene.Root());
    flag->GetTransform()->SetLocalPosition({5, 5, 0});
    byAnchors = flag->AddComponent<RectTransform>();
    byAnchors->anchoredPosition = {-350, 0};
  }
  // Anchored at the bottom-left, the Transform's place relative to the centre is kept.
  ExpectVecNear(byTransform->AnchoredPosition(), {540 - 60, 960}, "from the Transform");
  ExpectVecNear(glm::vec2(byTransform->GetTransform()->LocalPosition()), {-60, 0}, "kept");
  ExpectVecNear(glm::vec2(byAnchors->GetTransform()->LocalPosition()), {-350, 0},
                "from the anchored position");
}

TEST(RectTransform, CanvasPositionRoundTripsThroughScaledParents) {
  UiTestScene scene;
  RectTransform* panel = scene.Widget("Panel", nullptr, {-100, 200}, {400, 400});
  panel->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
  RectTransform* coin = scene.Widget("Coin", panel->GetTransform(), {0, 0}, {80, 80});
  coin->SetCanvasPosition({300, 700});
  ExpectVecNear(coin->CanvasPosition(), {300, 700}, "pivot");
  // In the panel's local units: 2x the canvas offset from the panel's centre (440, 1160).
  ExpectVecNear(coin->AnchoredPosition(), {(300 - 440) * 2.f, (700 - 1160) * 2.f}, "anchored");
  EXPECT_TRUE(coin->ContainsCanvasPoint({300 + 19, 700 - 19}));
  EXPECT_FALSE(coin->ContainsCanvasPoint({300 + 21, 700})) << "40 units wide at half scale";
  // At the scene root, a world position reads as canvas units.
  ExpectVecNear(glm::vec2(coin->GetTransform()->Position()), {300, 700}, "world");
}

TEST(RectTransform, RotatedWidgetsHitTestTheirTurnedRectangle) {
  UiTestScene scene;
  RectTransform* bar = scene.Widget("Bar", nullptr, {0, 0}, {400, 20});
  bar->GetTransform()->SetLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(bar->ContainsCanvasPoint({540, 960 + 190}));
  EXPECT_FALSE(bar->ContainsCanvasPoint({540 + 190, 960}));
  const Rect bounds = bar->CanvasRect();
  ExpectVecNear(bounds.size, {20, 400}, "bounds");
}

}  // namespace
}  // namespace engine
