/*
 * Checks the conversions between world, screen pixels, canvas units and a widget's local space,
 * mostly by going one way and back. The scene's camera is raised and tilted, so test points are
 * given in camera space and turned into world points through its Transform. The screen is half the
 * reference size, which keeps pixels and canvas units from being mistaken for each other.
 */
#include "engine/ui/UiProjection.h"

#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing_support::UiTestScene;

// The tolerance absorbs the float error of projecting and unprojecting.
void ExpectNear(glm::vec2 got, glm::vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-2f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-2f) << what;
}

struct ProjectionScene : UiTestScene {
  Camera* camera = nullptr;
  ProjectionScene() {
    Canvas::SetScreenSize(540, 960);  // half the reference: 2 layout units per pixel
    GameObject* eye = GameObject::Create("Main Camera");
    eye->GetTransform()->SetPosition({0, 5, -10});
    eye->GetTransform()->SetLocalEulerAngles({30, 0, 0});  // looking down the track
    camera = eye->AddComponent<Camera>();
  }
};

TEST(UiProjection, WorldPointsLandOnTheCanvasAndBack) {
  ProjectionScene s;
  // Twelve units along the camera's own forward axis, so the tilt does not matter and the z
  // checked below is the distance ahead.
  const glm::vec3 ahead = s.camera->GetTransform()->TransformPoint({0, 0, 12});
  const glm::vec3 centre = UiProjection::WorldToCanvas(*s.camera, ahead, *s.canvas);
  ExpectNear(glm::vec2(centre), {540, 960}, "straight ahead is the canvas centre");
  EXPECT_NEAR(centre.z, 12.f, 1e-3f);

  const glm::vec3 right = s.camera->GetTransform()->TransformPoint({1, 0, 12});
  EXPECT_GT(UiProjection::WorldToCanvas(*s.camera, right, *s.canvas).x, 540.f)
      << "the camera's right shows on the right";

  // The depth of 7 passed in has to come back as z, and each pixel doubles on the canvas: (10, 20)
  // becomes (20, 40).
  for (const glm::vec2 pixel : {glm::vec2(10, 20), glm::vec2(270, 480), glm::vec2(530, 900)}) {
    const glm::vec3 world = UiProjection::ScreenToWorld(*s.camera, pixel, 7.f, *s.canvas);
    const glm::vec3 back = UiProjection::WorldToScreen(*s.camera, world, *s.canvas);
    ExpectNear(glm::vec2(back), pixel, "screen -> world -> screen");
    EXPECT_NEAR(back.z, 7.f, 1e-3f);
    const glm::vec2 canvasPoint = UiProjection::ScreenToCanvas(pixel, *s.canvas);
    ExpectNear(canvasPoint, pixel * 2.f, "screen -> canvas");
    ExpectNear(UiProjection::CanvasToScreen(canvasPoint, *s.canvas), pixel, "canvas -> screen");
  }
}

TEST(UiProjection, PointsInAWidgetsOwnSpace) {
  ProjectionScene s;
  RectTransform* bar = s.Widget("RoadBar", nullptr, {100, 50}, {700, 40});
  bar->GetTransform()->SetLocalScale({2, 2, 1});
  const glm::vec3 ahead = s.camera->GetTransform()->TransformPoint({0, 0, 12});
  // The bar's pivot is at (640, 1010), so the canvas centre lies (-100, -50) from it, which the
  // scale of 2 halves.
  ExpectNear(UiProjection::WorldToLocal(*s.camera, ahead, *bar), {-50, -25},
             "the canvas centre, seen from a scaled widget");

  // The point is a fraction of the rectangle: right edge, half height. Half the width is 350,
  // doubled by the scale to 700, giving canvas (1340, 1010) and pixel (670, 505), which is off the
  // screen yet still converts.
  const glm::vec2 end = UiProjection::ScreenPointOf(*bar, {1, 0.5f});
  ExpectNear(end, (glm::vec2(540 + 100 + 700, 960 + 50)) * 0.5f, "its right end, pixels");
  ExpectNear(UiProjection::ScreenToLocal(*bar, end), {350, 0}, "and back");
}

}  // namespace
}  // namespace engine
