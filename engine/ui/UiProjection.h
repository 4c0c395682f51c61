#pragma once
/// UiProjection: conversions between the 3D world (through a camera), the screen (pixels,
/// origin bottom-left, +y up) and the interface's layout units (canvas units, origin at
/// the canvas's bottom-left corner; or a widget's local space, origin at its pivot).

#include <glm/glm.hpp>

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class UiProjection {
 public:
  /// Screen pixels of a world point seen by `camera` on the canvas's screen; z is the
  /// distance in front of the camera (negative: behind it, the x, y are then meaningless).
  static glm::vec3 WorldToScreen(const Camera& camera, const glm::vec3& world,
                                 const Canvas& canvas);
  /// Canvas units of a world point (z as in WorldToScreen).
  static glm::vec3 WorldToCanvas(const Camera& camera, const glm::vec3& world,
                                 const Canvas& canvas);
  /// The world point at `distance` in front of the camera that shows at `screenPoint`.
  static glm::vec3 ScreenToWorld(const Camera& camera, const glm::vec2& screenPoint, float distance,
                                 const Canvas& canvas);

  static glm::vec2 ScreenToCanvas(const glm::vec2& screenPoint, const Canvas& canvas);
  static glm::vec2 CanvasToScreen(const glm::vec2& canvasPoint, const Canvas& canvas);

  /// A screen point in the local space of `rect` (pivot at the origin, layout units).
  static glm::vec2 ScreenToLocal(RectTransform& rect, const glm::vec2& screenPoint);
  /// A world point seen by `camera`, in the local space of `rect`.
  static glm::vec2 WorldToLocal(const Camera& camera, const glm::vec3& world, RectTransform& rect);
  /// Screen pixels of the point of `rect` at normalised position `at` ((0.5, 0.5): its
  /// centre); scripts and tests press widgets there.
  static glm::vec2 ScreenPointOf(RectTransform& rect, const glm::vec2& at = glm::vec2(0.5f));
};

}  // namespace engine
