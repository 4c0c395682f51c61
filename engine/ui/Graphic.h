#pragma once
/// Graphic: the base of everything the interface draws (Image, Text). It draws its object's
/// RectTransform rectangle; the renderer reads these fields and never changes them.

#include "engine/core/Component.h"
#include "engine/graphics/Color.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  static constexpr ComponentRole kRole = ComponentRole::Graphic;
  using RoleClass = Graphic;
  Graphic() { AddRole(kRole); }

  Color color = kWhite;  ///< RGBA 0..1, multiplied into what is drawn
  /// Catches the pointer: the topmost raycast target under a press receives it (and hides
  /// everything below it from that press), even when nothing on it handles pointers.
  bool raycastTarget = true;
  /// Set by a Selectable that uses this graphic (normal, pressed, disabled colours);
  /// white when none does. The renderer multiplies it in.
  Color tint = kWhite;

  /// The colour to draw with: color x tint, its alpha times `groupAlpha` (the CanvasGroup
  /// alpha above it; the interface's draw list carries it).
  Color EffectiveColor(float groupAlpha = 1.f) const {
    Color c = color * tint;
    c.a *= groupAlpha;
    return c;
  }

  /// The RectTransform it draws into (nullptr: the object has none and is not drawn).
  RectTransform* GetRectTransform() const;
};

}  // namespace engine
