// make-icons: the web app's home-screen icons, built from the game's own icons
// (app/common/GameIcons, painted by render/SpritePainter) at build time, so no image file is
// kept in the repository.
//
//   make-icons OUTDIR
//
// writes icon-192.png, icon-512.png (the picture on a rounded tile), icon-maskable-512.png
// (the same picture filling the square, its stack inside the middle 80% a phone's mask
// keeps) and apple-touch-icon.png (180 pixels, square: iOS rounds it itself).
//
// The picture: a stack of three skin cubes, the top one wearing the crown, under the
// game's sky (light cyan to pale peach), as the runner looks on the home screen. This
// program runs on the build machine (it is compiled with the host's compiler, not
// emscripten) and needs only the game's icons, the sprite painter and stb_image_write.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/common/GameIcons.h"
#include "render/SpritePainter.h"

namespace {

struct Canvas {
  int size;
  std::vector<glm::vec4> pixels;  // straight alpha, top row first
  explicit Canvas(int s) : size(s), pixels(static_cast<size_t>(s) * s, glm::vec4(0.f)) {}
  glm::vec4& At(int x, int y) { return pixels[static_cast<size_t>(y) * size + x]; }
};

render::SpriteBitmap Paint(const char* name) {
  for (const render::PaintedSprite& sprite : stackrunner::GameIcons()) {
    if (std::strcmp(sprite.name, name) != 0) continue;
    render::SpritePainter painter(sprite.size * 2);  // finer than the game needs: 512 px icons
    sprite.paint(painter);
    return painter.Finish();
  }
  std::fprintf(stderr, "make-icons: no painted sprite \"%s\"\n", name);
  std::exit(1);
}

glm::vec4 Sample(const render::SpriteBitmap& b, float u, float v) {
  // Bilinear, on straight-alpha pixels weighted by their alpha.
  const float x = std::clamp(u * b.size - 0.5f, 0.f, b.size - 1.f);
  const float y = std::clamp(v * b.size - 0.5f, 0.f, b.size - 1.f);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, b.size - 1), y1 = std::min(y0 + 1, b.size - 1);
  const float fx = x - x0, fy = y - y0;
  auto px = [&](int xi, int yi) {
    const uint8_t* p = &b.rgba[(static_cast<size_t>(yi) * b.size + xi) * 4];
    const float a = p[3] / 255.f;
    return glm::vec4(p[0] / 255.f * a, p[1] / 255.f * a, p[2] / 255.f * a, a);
  };
  const glm::vec4 c =
      glm::mix(glm::mix(px(x0, y0), px(x1, y0), fx), glm::mix(px(x0, y1), px(x1, y1), fx), fy);
  return c.a > 0.f ? glm::vec4(glm::vec3(c) / c.a, c.a) : glm::vec4(0.f);
}

void Over(glm::vec4& dst, const glm::vec4& src) {
  const float a = src.a + dst.a * (1.f - src.a);
  if (a <= 0.f) return;
  dst = glm::vec4((glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.f - src.a)) / a, a);
}

/// Draws `sprite` with its centre at (cx, cy) and `side` pixels wide, in canvas pixels.
void Draw(Canvas& canvas, const render::SpriteBitmap& sprite, float cx, float cy, float side) {
  const int x0 = std::max(0, static_cast<int>(cx - side / 2));
  const int y0 = std::max(0, static_cast<int>(cy - side / 2));
  const int x1 = std::min(canvas.size, static_cast<int>(std::ceil(cx + side / 2)));
  const int y1 = std::min(canvas.size, static_cast<int>(std::ceil(cy + side / 2)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float u = (x + 0.5f - (cx - side / 2)) / side;
      const float v = (y + 0.5f - (cy - side / 2)) / side;
      if (u < 0 || u > 1 || v < 0 || v > 1) continue;
      Over(canvas.At(x, y), Sample(sprite, u, v));
    }
}

/// The sky: the world's gradient from light cyan at the top to pale peach below.
void Sky(Canvas& canvas, float cornerRadius) {
  const glm::vec3 top(0.55f, 0.86f, 0.97f), bottom(1.f, 0.89f, 0.8f);
  const float n = static_cast<float>(canvas.size);
  for (int y = 0; y < canvas.size; ++y)
    for (int x = 0; x < canvas.size; ++x) {
      const glm::vec2 p(x + 0.5f, y + 0.5f);
      // A rounded square: distance to the inner square minus the radius.
      const glm::vec2 q =
          glm::max(glm::abs(p - glm::vec2(n / 2)) - glm::vec2(n / 2 - cornerRadius), 0.f);
      const float coverage = std::clamp(cornerRadius - glm::length(q) + 0.5f, 0.f, 1.f);
      const float t = y / (n - 1);
      canvas.At(x, y) = glm::vec4(glm::mix(top, bottom, t * t), coverage);
    }
}

/// The stack, about `height` pixels tall from the crown's top to the bottom cube's lowest
/// corner, centred on the canvas.
void Stack(Canvas& canvas, float height) {
  // In a skin picture the cube's lowest corner is 0.94 of the side down, and a cube stacked
  // on it stands 0.32 of the side higher (the height of its upright edges); the top
  // picture's crown reaches near the picture's top.
  static const render::SpriteBitmap plain = Paint("Skin0");
  static const render::SpriteBitmap crowned = Paint("Skin3");
  const float side = height / (2 * 0.32f + 0.94f - 0.04f);
  const float step = side * 0.32f;
  const float cx = canvas.size / 2.f;
  const float bottom = canvas.size / 2.f + height / 2.f - side * 0.44f;
  Draw(canvas, plain, cx, bottom, side);
  Draw(canvas, plain, cx, bottom - step, side);
  Draw(canvas, crowned, cx, bottom - 2 * step, side);
}

bool Write(const Canvas& canvas, const std::string& path) {
  std::vector<uint8_t> rgba(canvas.pixels.size() * 4);
  for (size_t i = 0; i < canvas.pixels.size(); ++i)
    for (int k = 0; k < 4; ++k)
      rgba[i * 4 + k] =
          static_cast<uint8_t>(std::lround(std::clamp(canvas.pixels[i][k], 0.f, 1.f) * 255.f));
  if (stbi_write_png(path.c_str(), canvas.size, canvas.size, 4, rgba.data(), canvas.size * 4))
    return true;
  std::fprintf(stderr, "make-icons: could not write %s\n", path.c_str());
  return false;
}

Canvas Icon(int size, bool maskable) {
  Canvas canvas(size);
  // A maskable icon fills the square (the phone cuts its own shape) and keeps what matters
  // in the middle 80%; the plain one is a rounded tile with the stack a little larger.
  Sky(canvas, maskable ? 0.f : size * 0.18f);
  Stack(canvas, size * (maskable ? 0.62f : 0.78f));
  return canvas;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-icons OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = Write(Icon(192, false), dir + "/icon-192.png");
  ok = Write(Icon(512, false), dir + "/icon-512.png") && ok;
  ok = Write(Icon(512, true), dir + "/icon-maskable-512.png") && ok;
  ok = Write(Icon(180, true), dir + "/apple-touch-icon.png") && ok;
  return ok ? 0 : 1;
}
