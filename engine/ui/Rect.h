#pragma once
/// Rect: an axis-aligned rectangle in layout units (a widget's own rectangle, a canvas area).

#include <glm/glm.hpp>

namespace engine {

struct Rect {
  glm::vec2 min{0.f};   ///< bottom-left corner
  glm::vec2 size{0.f};  ///< width and height (never negative for a laid-out widget)

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  float Width() const { return size.x; }
  float Height() const { return size.y; }
  /// True when `p` lies inside or on the border.
  bool Contains(const glm::vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  /// The point at normalised position `t` ((0,0) bottom-left, (1,1) top-right).
  glm::vec2 PointAt(const glm::vec2& t) const { return min + size * t; }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
