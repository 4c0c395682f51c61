#pragma once
/// RectTransform: the layout rectangle of an interface object, next to its Transform.
///
/// The rectangle is placed inside the parent's rectangle by two anchors (normalised points
/// of the parent rectangle; equal anchors pin a point, different ones stretch with the
/// parent), a pivot (the normalised point of its own rectangle that its position places),
/// the anchored position (the pivot's offset from the anchors' reference point, layout
/// units) and the size delta (its size minus the span of the anchors).
///
/// The Transform stays the truth for the hierarchy, rotation and scale, and its local
/// position is kept equal to where the pivot sits in the parent's local space (the parent's
/// pivot is the origin there). So tweens and code that move a widget's Transform move the
/// widget, and the anchored position follows them; writing the anchored position moves the
/// Transform. Layout units are canvas reference units (see Canvas).
///
/// When the two disagree at a refresh, the newer write wins: a changed `anchoredPosition`
/// field, else a moved Transform, else (nothing written) the anchored position is kept and
/// the Transform follows a change of the parent's size or of the anchors. The first refresh
/// takes the anchored position, unless only the Transform was placed (the anchored position
/// still 0, the local position not): then the Transform's. Refreshes happen on every query
/// below, at input sampling and after each frame; set the field through SetAnchoredPosition
/// to see the Transform follow at once.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

template <class T>
class TypeDescriptor;

class Canvas;

class RectTransform : public Component {
 public:
  static constexpr ComponentRole kRole = ComponentRole::RectTransform;
  using RoleClass = RectTransform;
  RectTransform() { AddRole(kRole); }
  const char* TypeName() const override { return "RectTransform"; }
  /// Its content fields (UiContent.cpp).
  static void Describe(TypeDescriptor<RectTransform>& d);

  glm::vec2 anchorMin{0.5f};  ///< lower-left anchor, normalised in the parent rectangle
  glm::vec2 anchorMax{0.5f};  ///< upper-right anchor, normalised in the parent rectangle
  glm::vec2 pivot{0.5f};      ///< normalised point of its own rectangle: (0,0) bottom-left
  /// Pivot offset from the anchors' reference point, layout units. Read it through
  /// AnchoredPosition() (a moved Transform shows there after a refresh).
  glm::vec2 anchoredPosition{0.f};
  glm::vec2 sizeDelta{100.f};  ///< size minus the anchors' span, layout units

  /// The anchored position, up to date with the Transform.
  glm::vec2 AnchoredPosition();
  /// Places the pivot at `position` from the anchors' reference point; the Transform's
  /// local position follows at once.
  void SetAnchoredPosition(const glm::vec2& position);

  /// Width and height in layout units (a root canvas: the canvas size).
  glm::vec2 Size() const;
  /// Its rectangle in its own local space, where the pivot is the origin.
  Rect GetRect() const;
  /// Sets `sizeDelta` so that the size becomes `size` with the current anchors.
  void SetSize(const glm::vec2& size);

  /// Its local space (pivot at the origin) to canvas units of its root canvas (origin at
  /// the canvas's bottom-left corner); with rotation and scale of every Transform on the way.
  glm::mat4 LocalToCanvas();
  /// Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> CanvasCorners();
  /// The smallest axis-aligned rectangle in canvas units around its corners.
  Rect CanvasRect();
  /// Where the pivot is, in canvas units.
  glm::vec2 CanvasPosition();
  /// Moves the Transform so that the pivot lands on `canvasPoint` (canvas units).
  void SetCanvasPosition(const glm::vec2& canvasPoint);
  /// A canvas point in its local space (pivot at the origin).
  glm::vec2 CanvasToLocal(const glm::vec2& canvasPoint);
  /// True when the canvas point lies inside its (possibly rotated or scaled) rectangle.
  bool ContainsCanvasPoint(const glm::vec2& canvasPoint);

  /// The canvas at the root of its interface tree (the topmost Canvas above or on it).
  Canvas* RootCanvas() const;
  /// The RectTransform of the parent object, if it has one.
  RectTransform* ParentRect() const;

  /// Brings this rectangle and those above it up to date (see the header comment).
  void Refresh();

  void Awake() override;

 private:
  friend class UiSystem;
  /// Syncs against a parent rectangle of `parentSize` with `parentPivot`; returns its size.
  glm::vec2 SyncWith(const glm::vec2& parentSize, const glm::vec2& parentPivot);
  /// Syncs a root canvas's rectangle, which covers the whole canvas.
  void SyncAsRoot(const glm::vec2& canvasSize);
  /// Refresh, answering its size (each rectangle above is synced once, on the way up).
  glm::vec2 RefreshAndSize();

  bool synced_ = false;
  glm::vec2 lastAnchored_{0.f};  // anchoredPosition at the last sync
  glm::vec2 lastLocal_{0.f};     // Transform local x, y at the last sync
  glm::vec2 lastOffset_{0.f};    // anchor reference point in the parent's space, last sync

  // The interface walk's local-to-canvas matrix, reused while its Transform's change stamp
  // and the matrix above it (named by a version) are the ones it was made from.
  glm::mat4 walkToCanvas_{1.f};
  uint64_t walkStamp_ = 0;          // its Transform's ChangeStamp when made
  uint64_t walkParentVersion_ = 0;  // the version of the parent's matrix it was made from
  uint64_t walkVersion_ = 0;        // this matrix's version; 0: never made
};

/// The local translation-rotation-scale matrix of a Transform.
glm::mat4 LocalMatrix(const Transform& transform);
/// Maps `canvasPoint` into the local plane (z = 0) of a local-to-canvas matrix; false (and
/// `local` untouched) when that plane is seen edge-on or scaled to nothing.
bool CanvasPointToLocal(const glm::mat4& localToCanvas, const glm::vec2& canvasPoint,
                        glm::vec2& local);

}  // namespace engine
