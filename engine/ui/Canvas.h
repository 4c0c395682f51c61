#pragma once
/// Canvas: the root of an interface tree, drawn over the 3D view and covering the screen.
///
/// Layout happens in reference units: the canvas is laid out as if the screen were
/// `referenceResolution` (1080 x 1920, portrait), scaled to the real screen by "match width
/// or height": the scale factor is 2^lerp(log2(screenW / refW), log2(screenH / refH),
/// matchWidthOrHeight), so 0 keeps the reference width, 1 the reference height. The canvas
/// size in layout units is the screen size divided by that factor.
///
/// Canvas units: origin at the canvas's bottom-left corner, +y up; a canvas point times the
/// scale factor is a screen pixel (screen origin bottom-left, +y up, like Camera).
/// Root canvases are drawn and hit-tested by `sortingOrder` (higher on top; equal orders in
/// the order they were enabled); a canvas below another canvas lays out and draws as part
/// of its root. The screen size is set by the app (SetScreenSize) and shared by all
/// canvases of the engine.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeDescriptor;

class Canvas : public Component {
 public:
  static constexpr ComponentRole kRole = ComponentRole::Canvas;
  using RoleClass = Canvas;
  Canvas() { AddRole(kRole); }
  const char* TypeName() const override { return "Canvas"; }
  /// Its content fields (UiContent.cpp).
  static void Describe(TypeDescriptor<Canvas>& d);

  glm::vec2 referenceResolution{1080.f, 1920.f};  ///< layout units of the reference screen
  float matchWidthOrHeight = 0.f;  ///< 0: keep the reference width; 1: keep the height
  int sortingOrder = 0;            ///< root canvases with a higher order draw on top

  /// Sets the screen size in pixels for the current engine's interface (the app calls it
  /// at start and when the window changes). Default 1080 x 1920.
  static void SetScreenSize(float width, float height);

  /// Screen size in pixels.
  glm::vec2 ScreenSize() const;
  /// Screen pixels per layout unit.
  float ScaleFactor() const;
  /// The canvas size in layout units.
  glm::vec2 Size() const;
  /// The pivot of the canvas rectangle: its RectTransform's, else the centre.
  glm::vec2 Pivot() const;

  glm::vec2 CanvasToScreen(const glm::vec2& canvasPoint) const;
  glm::vec2 ScreenToCanvas(const glm::vec2& screenPoint) const;

  /// True when no Canvas sits above it in the hierarchy.
  bool IsRootCanvas() const;
  /// The root canvas of its tree (itself when it is a root).
  const Canvas* RootCanvas() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The last scale factor worked out and what it came from (every layout query asks for it).
  mutable glm::vec2 factorScreen_{0.f};
  mutable glm::vec2 factorReference_{0.f};
  mutable float factorMatch_ = 0.f;
  mutable float factor_ = 0.f;  // 0: none yet
};

}  // namespace engine
