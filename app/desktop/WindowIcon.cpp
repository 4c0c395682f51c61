/*
 * Builds a sprite atlas just for this call, cuts the cube's square out of it, tints it and passes
 * the result to GLFW.
 */
#include "app/desktop/WindowIcon.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cmath>
#include <vector>

#include "render/SpriteAtlas.h"

void SetWindowIcon(GLFWwindow* window) {
  render::SpriteAtlas atlas;
  atlas.Build(false);
  const render::SpriteEntry* cube = atlas.Find("UI/Cube");
  // Without the sprite the window keeps its default icon.
  if (cube == nullptr) return;
  const glm::ivec2 size = atlas.PixelSize();
  // Turns atlas fractions into pixels; rounding keeps a product such as 127.99 from being cut to
  // 127.
  const int x0 = static_cast<int>(std::lround(cube->uvMin.x * size.x));
  const int y0 = static_cast<int>(std::lround(cube->uvMin.y * size.y));
  const int side = render::SpriteAtlas::kIconSize;
  const std::vector<uint8_t>& pixels = atlas.Pixels();
  std::vector<unsigned char> icon(static_cast<size_t>(side) * side * 4);
  const float tint[3] = {0.25f, 0.61f, 1.f};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const size_t from = (static_cast<size_t>(y0 + y) * size.x + x0 + x) * 4;
      const size_t to = (static_cast<size_t>(y) * side + x) * 4;
      // Multiplies by the tint, so white (255) becomes 63, 155, 255; alpha is copied unchanged
      // below.
      for (int c = 0; c < 3; ++c)
        icon[to + c] = static_cast<unsigned char>(pixels[from + c] * tint[c]);
      icon[to + 3] = pixels[from + 3];
    }
  GLFWimage image{side, side, icon.data()};
  // GLFW copies the pixels before returning, so `icon` may be freed afterwards.
  glfwSetWindowIcon(window, 1, &image);
}
