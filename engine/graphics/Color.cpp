/*
 * Turns 8-bit channels into float colours; text passes through ParseColor32 first, so both routes
 * share the division by 255 (51 becomes 0.2).
 */
#include "engine/graphics/Color.h"

#include "engine/content/Color32.h"

namespace engine {

Color ColorFromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return Color(r, g, b, a) / 255.f;
}

std::optional<Color> ParseColor(std::string_view text) {
  const std::optional<Color32> bytes = ParseColor32(text);
  if (!bytes) return std::nullopt;
  return ColorFromBytes(bytes->r, bytes->g, bytes->b, bytes->a);
}

}  // namespace engine
