#pragma once
/// SpritePainter: draws icons in code, so no image file is shipped or downloaded. Each icon
/// is a few shapes given by signed distance functions (circles, rounded boxes, capsules,
/// polygons) filled with anti-aliased edges into an RGBA square. What the icons are is not
/// here: a program gives the atlas its recipes (SpriteAtlas::SetIcons).
///
/// Coordinates: x and y from -1 to 1 across the square, +y up.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace render {

/// A square RGBA picture, top row first, straight (not premultiplied) alpha.
struct SpriteBitmap {
  int size = 0;
  std::vector<uint8_t> rgba;
};

/// Pixels per side of a painted icon unless it asks for more.
constexpr int kPaintedIconSize = 128;

/// An icon drawn as a bitmap: its canonical name and its recipe.
struct PaintedSprite {
  const char* name;
  void (*paint)(class SpritePainter&);
  int size = kPaintedIconSize;  ///< pixels painted per side (pictures shown big: 256)
};

class SpritePainter {
 public:
  /// A signed distance in sprite units (negative inside) at a point.
  using Shape = std::function<float(glm::vec2)>;
  /// A colour at a point, for gradients.
  using Paint = std::function<glm::vec4(glm::vec2)>;

  explicit SpritePainter(int size);

  /// Composites `color` over the picture where `shape` is inside.
  void Fill(const Shape& shape, const glm::vec4& color);
  void Fill(const Shape& shape, const Paint& paint);
  /// Fills `shape` grown by `width` in `outline`, then `shape` itself in `color`.
  void FillOutlined(const Shape& shape, const glm::vec4& color, float width,
                    const glm::vec4& outline);
  /// Makes the pixels `shape` covers transparent again (holes).
  void Cut(const Shape& shape);

  /// The finished picture; transparent pixels take the colour of their neighbours so that
  /// filtering at the edges does not darken them.
  SpriteBitmap Finish();

 private:
  float Coverage(float distance) const;  // distance in sprite units

  int size_;
  std::vector<glm::vec4> pixels_;
};

// Distance functions, sprite units.
float Circle(glm::vec2 p, glm::vec2 centre, float radius);
float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius);
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
/// Any simple polygon (corners in order, either direction).
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners);
/// A five-pointed star, a point upwards.
float Star(glm::vec2 p, glm::vec2 centre, float outer, float inner);
glm::vec2 Rotate(glm::vec2 p, float radians);

}  // namespace render
