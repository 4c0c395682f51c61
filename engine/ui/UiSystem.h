#pragma once
/// UiSystem: the interface of one engine. It keeps the canvases, the screen size, the
/// layout (RectTransforms kept in step with their Transforms), the draw list the renderer
/// walks, hit testing, and the PointerRouter that delivers pointer events to widgets (the
/// input system feeds it in the frame's input phase).
///
/// Draw order: root canvases by sortingOrder (equal orders in enable order), and inside a
/// canvas depth first in sibling order: a parent before its children, later siblings over
/// earlier ones. Hit testing walks the same order backwards.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/System.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class PointerRouter;
class Transform;

/// One graphic to draw, in draw order, with everything the renderer needs.
struct UiDrawItem {
  Graphic* graphic = nullptr;      ///< read only for the renderer
  const Canvas* canvas = nullptr;  ///< the root canvas (its ScaleFactor maps to pixels)
  glm::mat4 localToCanvas{1.f};    ///< the graphic's local space to canvas units
  Rect rect;                       ///< the RectTransform rectangle in local space
  float alpha = 1.f;               ///< product of the CanvasGroup alphas on the way
  bool blocksRaycasts = true;      ///< no CanvasGroup on the way lets the pointer through
};

/// The topmost raycast target under a screen point.
struct UiRaycastHit {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;
  glm::vec2 canvasPoint{0.f};  ///< the screen point in that canvas's units
  explicit operator bool() const { return object != nullptr; }
};

class UiSystem : public System {
 public:
  static constexpr glm::vec2 kDefaultScreenSize{1080.f, 1920.f};

  UiSystem();
  ~UiSystem() override;

  /// The current engine's interface, or nullptr.
  static UiSystem* Current();

  /// Screen size in pixels (window or browser canvas); every canvas scales to it.
  void SetScreenSize(const glm::vec2& pixels);
  glm::vec2 ScreenSize() const { return screenSize_; }

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  /// Enabled canvases, in enable order (nested ones included).
  const std::vector<Canvas*>& Canvases() const { return canvases_; }

  /// Lays out every active interface tree and rebuilds the draw list.
  void Refresh();
  /// The draw list of the last Refresh (after each frame: its final state). Pointers in it
  /// are valid until objects are destroyed or changed in structure.
  const std::vector<UiDrawItem>& DrawList() const { return drawList_; }

  /// The topmost graphic with raycastTarget under `screenPoint` (pixels), whose groups let
  /// the pointer through. Lays out first, so it sees every change made so far.
  UiRaycastHit Raycast(const glm::vec2& screenPoint);

  PointerRouter& Router() { return *router_; }

  void LateFrame() override;

 private:
  void Walk(Transform& t, const Canvas& root, const glm::mat4& parentToCanvas,
            uint64_t parentVersion, const glm::vec2& parentSize, const glm::vec2& parentPivot,
            float alpha, bool blocksRaycasts, bool isRoot);
  /// A fresh version for a local-to-canvas matrix made by the walk.
  uint64_t NextMatrixVersion() { return ++matrixVersion_; }

  glm::vec2 screenSize_ = kDefaultScreenSize;
  std::vector<Canvas*> canvases_;
  std::vector<const Canvas*> order_;  // root canvases in draw order (rebuilt per Refresh)
  std::vector<UiDrawItem> drawList_;
  std::unique_ptr<PointerRouter> router_;
  uint64_t matrixVersion_ = 0;
};

}  // namespace engine
