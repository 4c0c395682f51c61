/*
 * Converts points by chaining two steps: the camera turns world positions into pixels, and the
 * canvas or rectangle turns pixels into layout units. Nothing is stored, so each call uses the
 * current screen size, camera and layout. The functions taking a RectTransform find the canvas
 * themselves and need one above it.
 */
#include "engine/ui/UiProjection.h"

#include <cassert>

#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec3 UiProjection::WorldToScreen(const Camera& camera, const glm::vec3& world,
                                      const Canvas& canvas) {
  const glm::vec2 screen = canvas.ScreenSize();
  return camera.WorldToScreenPoint(world, screen.x, screen.y);
}

glm::vec3 UiProjection::WorldToCanvas(const Camera& camera, const glm::vec3& world,
                                      const Canvas& canvas) {
  const glm::vec3 screen = WorldToScreen(camera, world, canvas);
  // Only x and y change units; z stays the distance in front of the camera.
  return glm::vec3(canvas.ScreenToCanvas(glm::vec2(screen)), screen.z);
}

glm::vec3 UiProjection::ScreenToWorld(const Camera& camera, const glm::vec2& screenPoint,
                                      float distance, const Canvas& canvas) {
  const glm::vec2 screen = canvas.ScreenSize();
  // Pixels map to -1..1 on both axes: on a 1080 x 1920 screen, (540, 960) gives (0, 0) and (1080,
  // 0) gives (1, -1).
  const glm::vec2 ndc = screenPoint / screen * 2.f - 1.f;
  const glm::mat4 projection = camera.ProjectionMatrix(screen.x / screen.y);
  // A point of the view ray through the pixel, then scaled to the asked distance (view
  // space looks down -z).
  const glm::vec4 view = glm::inverse(projection) * glm::vec4(ndc, 1.f, 1.f);
  glm::vec3 ray = glm::vec3(view) / view.w;
  // This makes z equal -distance, so distance is depth along the view axis, not length along the
  // ray: z = -50 with distance 10 scales by 0.2.
  ray *= distance / -ray.z;
  return glm::vec3(glm::inverse(camera.ViewMatrix()) * glm::vec4(ray, 1.f));
}

glm::vec2 UiProjection::ScreenToCanvas(const glm::vec2& screenPoint, const Canvas& canvas) {
  return canvas.ScreenToCanvas(screenPoint);
}

glm::vec2 UiProjection::CanvasToScreen(const glm::vec2& canvasPoint, const Canvas& canvas) {
  return canvas.CanvasToScreen(canvasPoint);
}

glm::vec2 UiProjection::ScreenToLocal(RectTransform& rect, const glm::vec2& screenPoint) {
  const Canvas* canvas = rect.RootCanvas();
  assert(canvas != nullptr && "ScreenToLocal needs a RectTransform under a Canvas");
  return rect.CanvasToLocal(canvas->ScreenToCanvas(screenPoint));
}

glm::vec2 UiProjection::WorldToLocal(const Camera& camera, const glm::vec3& world,
                                     RectTransform& rect) {
  const Canvas* canvas = rect.RootCanvas();
  assert(canvas != nullptr && "WorldToLocal needs a RectTransform under a Canvas");
  // The depth is dropped here, so the result cannot tell that a point lies behind the camera.
  return ScreenToLocal(rect, glm::vec2(WorldToScreen(camera, world, *canvas)));
}

glm::vec2 UiProjection::ScreenPointOf(RectTransform& rect, const glm::vec2& at) {
  const Canvas* canvas = rect.RootCanvas();
  assert(canvas != nullptr && "ScreenPointOf needs a RectTransform under a Canvas");
  const glm::vec2 local = rect.GetRect().PointAt(at);
  // The w of 1 lets the matrix's translation apply.
  const glm::vec2 canvasPoint = glm::vec2(rect.LocalToCanvas() * glm::vec4(local, 0.f, 1.f));
  return canvas->CanvasToScreen(canvasPoint);
}

}  // namespace engine
