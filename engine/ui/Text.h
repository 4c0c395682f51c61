#pragma once
/// Text: a string drawn into its RectTransform with the interface font. Labels do not catch
/// the pointer unless asked (`raycastTarget` is false by default), so a caption on a button
/// passes presses to the button and a number over the world does not block steering.

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class TypeDescriptor;

/// Where the text sits in its rectangle.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// Name of an alignment as content files write it ("MiddleCenter"...).
const char* ToString(TextAlignment alignment);

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  const char* TypeName() const override { return "Text"; }
  /// Its content fields (UiContent.cpp).
  static void Describe(TypeDescriptor<Text>& d);

  std::string text;       ///< UTF-8; "\n" breaks a line
  std::string font;       ///< asset path of the font; empty: the interface font
  float fontSize = 40.f;  ///< line height in layout units
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  bool wrap = true;         ///< breaks lines at the rectangle's width; false: one line
  float lineSpacing = 1.f;  ///< multiple of the line height
  bool outline = false;     ///< a soft border of `effectColor` around the glyphs
  bool shadow = false;      ///< a copy in `effectColor` offset by `effectDistance`
  Color effectColor{0.f, 0.f, 0.f, 0.5f};
  glm::vec2 effectDistance{2.f, -2.f};  ///< layout units
};

}  // namespace engine
