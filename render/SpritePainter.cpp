/*
 * Rasterises shapes given as signed distance functions into a square float RGBA buffer, then
 * converts it to bytes. Each fill samples the distance at pixel centres, turns it into edge
 * coverage and blends over what is already there, so the order of calls is the stacking order and
 * a cut affects just what was painted before it. The free functions at the end supply distances
 * that callers wrap in shapes.
 */
#include "render/SpritePainter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace render {
namespace {

using glm::vec2;
using glm::vec4;

constexpr float kPi = glm::pi<float>();

}  // namespace

// ---- painting ----------------------------------------------------------------------

SpritePainter::SpritePainter(int size)
    : size_(size), pixels_(static_cast<size_t>(size) * size, glm::vec4(0.f)) {}

// Half coverage falls exactly on the outline, and the ramp is one pixel wide: at size 128 a
// distance of 0 gives 0.5, and 1/128 (half a pixel) outside gives 0.
float SpritePainter::Coverage(float distance) const {
  // One pixel is 2 / size sprite units.
  return std::clamp(0.5f - distance * size_ * 0.5f, 0.f, 1.f);
}

void SpritePainter::Fill(const Shape& shape, const glm::vec4& color) {
  Fill(shape, Paint([color](vec2) { return color; }));
}

void SpritePainter::Fill(const Shape& shape, const Paint& paint) {
  // Tiles of kTile pixels: a tile whose centre is farther from the shape than the tile's
  // half diagonal (with room for the edge's blur and for distances that are only bounds)
  // is skipped whole, so a small shape costs little of a large picture.
  constexpr int kTile = 8;
  const float pixel = 2.f / size_;
  // 0.71 tiles is just over the half diagonal, so this is about 9.5 pixels, or 0.149 units at size
  // 128. A shape that overstates its distance well beyond the factor 1.5 would lose whole tiles.
  const float reach = (kTile * 0.71f * 1.5f + 1.f) * pixel;
  for (int ty = 0; ty < size_; ty += kTile) {
    for (int tx = 0; tx < size_; tx += kTile) {
      const vec2 centre((tx + kTile * 0.5f) * pixel - 1.f, 1.f - (ty + kTile * 0.5f) * pixel);
      if (shape(centre) > reach) continue;
      for (int y = ty; y < std::min(ty + kTile, size_); ++y) {
        for (int x = tx; x < std::min(tx + kTile, size_); ++x) {
          // Row 0 is the top, hence the flipped y.
          const vec2 p((x + 0.5f) * pixel - 1.f, 1.f - (y + 0.5f) * pixel);
          const float cover = Coverage(shape(p));
          if (cover <= 0.f) continue;
          vec4 src = paint(p);
          src.a *= cover;
          vec4& dst = pixels_[static_cast<size_t>(y) * size_ + x];
          // Source-over with straight alpha: colours are weighted by alpha, then divided by the
          // result. Alpha 0.5 over 0.5 gives 0.75, with two thirds of the colour from the new
          // layer.
          const float a = src.a + dst.a * (1.f - src.a);
          if (a <= 0.f) continue;
          const glm::vec3 rgb =
              (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.f - src.a)) / a;
          dst = vec4(rgb, a);
        }
      }
    }
  }
}

void SpritePainter::FillOutlined(const Shape& shape, const glm::vec4& color, float width,
                                 const glm::vec4& outline) {
  // Subtracting from the distance moves the edge outwards. The outline also lies beneath the
  // shape, so a translucent `color` lets it show through.
  Fill([&shape, width](vec2 p) { return shape(p) - width; }, outline);
  Fill(shape, color);
}

void SpritePainter::Cut(const Shape& shape) {
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      const vec2 p((x + 0.5f) / size_ * 2.f - 1.f, 1.f - (y + 0.5f) / size_ * 2.f);
      const float cover = Coverage(shape(p));
      // Scales alpha alone, so partly covered pixels keep a smooth edge around the hole.
      pixels_[static_cast<size_t>(y) * size_ + x].a *= 1.f - cover;
    }
  }
}

SpriteBitmap SpritePainter::Finish() {
  // Spread colour into transparent pixels (alpha stays 0) so that linear filtering and
  // mipmaps blend edges with the shape's own colour instead of black.
  std::vector<vec4> spread = pixels_;
  // Each pass reads `spread` and writes `next`, so colour advances one pixel per pass whatever the
  // scan order, four in all.
  for (int pass = 0; pass < 4; ++pass) {
    std::vector<vec4> next = spread;
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        vec4& out = next[static_cast<size_t>(y) * size_ + x];
        if (pixels_[static_cast<size_t>(y) * size_ + x].a > 0.f || out.a < 0.f) continue;
        glm::vec3 sum(0.f);
        float weight = 0.f;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= size_ || ny >= size_) continue;
            const vec4& n = spread[static_cast<size_t>(ny) * size_ + nx];
            // Painted neighbours count fully, ones coloured by an earlier pass half, and
            // uncoloured ones not at all.
            const float w = n.a > 0.f ? 1.f : (n.a < 0.f ? 0.5f : 0.f);
            sum += glm::vec3(n) * w;
            weight += w;
          }
        }
        // A negative alpha marks "coloured but transparent" while spreading.
        if (weight > 0.f) out = vec4(sum / weight, -1.f);
      }
    }
    spread.swap(next);
  }
  SpriteBitmap bitmap;
  bitmap.size = size_;
  bitmap.rgba.resize(static_cast<size_t>(size_) * size_ * 4);
  for (size_t i = 0; i < spread.size(); ++i) {
    const vec4 c = glm::clamp(spread[i], vec4(0.f), vec4(1.f));
    // Alpha comes from `pixels_`, which the spreading never touches, so the -1 markers cannot
    // reach the bitmap.
    const float alpha = std::max(pixels_[i].a, 0.f);
    bitmap.rgba[i * 4 + 0] = static_cast<uint8_t>(std::lround(c.r * 255.f));
    bitmap.rgba[i * 4 + 1] = static_cast<uint8_t>(std::lround(c.g * 255.f));
    bitmap.rgba[i * 4 + 2] = static_cast<uint8_t>(std::lround(c.b * 255.f));
    bitmap.rgba[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::min(alpha, 1.f) * 255.f));
  }
  return bitmap;
}

// ---- distance functions --------------------------------------------------------------

float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
  return glm::length(p - centre) - radius;
}

float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
  // `half` includes the rounding. With half 0.5 and radius 0.1, a point 0.7 along x gives q.x =
  // 0.3 and a distance of 0.2.
  const vec2 q = glm::abs(p - centre) - half + vec2(radius);
  return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
  const vec2 pa = p - a, ba = b - a;
  // The floor on the divisor makes a capsule with equal ends a circle instead of dividing by zero.
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.f, 1.f);
  return glm::length(pa - ba * h) - radius;
}

// Distances stay squared until the end, and `v` must not be empty.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  // Distance to the nearest edge, signed by the crossing count (inside: negative).
  float d = glm::dot(p - v[0], p - v[0]);
  float sign = 1.f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i];
    const vec2 w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    // The half-open test on y counts a corner level with `p` for one of its edges, not both; the
    // two cases below cover rising and falling edges.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

float Star(glm::vec2 p, glm::vec2 centre, float outer, float inner) {
  std::vector<vec2> corners;
  corners.reserve(10);
  for (int i = 0; i < 10; ++i) {
    // Starts at the top and steps 36 degrees, alternating outer and inner corners.
    const float a = kPi / 2.f + i * kPi / 5.f;
    const float r = (i % 2 == 0) ? outer : inner;
    corners.push_back(centre + vec2(std::cos(a), std::sin(a)) * r);
  }
  return Polygon(p, corners);
}

// Anticlockwise for positive angles with y up: (1, 0) turned by a quarter gives (0, 1). Rotating
// the sample point turns the drawn shape the opposite way.
glm::vec2 Rotate(glm::vec2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace render
