#pragma once
/// Image: draws a sprite (or a plain rectangle) into its RectTransform, tinted by `color`,
/// optionally only partly (a fill: progress bars, radial timers).

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

template <class T>
class TypeDescriptor;

/// How a partly filled image is cut.
enum class FillMethod {
  None,        ///< drawn whole
  Horizontal,  ///< a left or right part, `fillAmount` of the width
  Vertical,    ///< a bottom or top part, `fillAmount` of the height
  Radial360,   ///< a pie slice of `fillAmount` of a full turn around the centre
};

/// Name of a fill method as content files write it ("Horizontal"...).
const char* ToString(FillMethod method);

class Image : public Graphic {
 public:
  const char* TypeName() const override { return "Image"; }
  /// Its content fields (UiContent.cpp).
  static void Describe(TypeDescriptor<Image>& d);

  std::string sprite;  ///< asset path of the sprite; empty: a plain rectangle of `color`
  FillMethod fillMethod = FillMethod::None;
  /// Part shown, 0..1. Stored as written; the renderer draws ClampedFillAmount().
  float fillAmount = 1.f;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;    ///< Radial360: the slice grows clockwise from its origin
  bool preserveAspect = false;  ///< drawn at the sprite's aspect, centred in the rectangle
  /// Drawn nine-sliced with the sprite's borders (from the sprite table), so corners keep
  /// their size when the rectangle stretches (rounded cards, buttons).
  bool sliced = false;

  float ClampedFillAmount() const;
  /// Resizes the RectTransform to the sprite's size in pixels (from the sprite table); an
  /// unknown sprite keeps the size and logs a warning.
  void SetNativeSize();
  /// The rectangle it draws in its local space: the RectTransform's rectangle, shrunk
  /// around its centre to the sprite's aspect when `preserveAspect` and the size is known.
  Rect DrawRect() const;
};

}  // namespace engine
