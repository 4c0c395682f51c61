#pragma once
/// Color32: a colour of four 8-bit channels, as content files write colours of UI images and
/// sprites. JSON: [r, g, b] or [r, g, b, a] with channels 0..255, or "#rrggbb" / "#rrggbbaa".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  bool operator==(const Color32&) const = default;
};

/// "#rrggbb" or "#rrggbbaa" (the '#' may be left out); nullopt when malformed.
std::optional<Color32> ParseColor32(std::string_view text);
/// "#rrggbbaa", lower case.
std::string FormatColor32(const Color32& color);

}  // namespace engine
