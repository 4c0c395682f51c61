/*
 * Converts colours between hex text and four bytes in the order r, g, b, a. Parsing accepts either
 * letter case and an optional '#', while formatting gives '#' and eight lower-case digits.
 */
#include "engine/content/Color32.h"

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color32> ParseColor32(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour: "#ff8000" becomes 255, 128, 0, 255.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
}

std::string FormatColor32(const Color32& color) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "#";
  for (uint8_t channel : {color.r, color.g, color.b, color.a}) {
    // High half first: 200 is 12 * 16 + 8, written "c8".
    out += kDigits[channel >> 4];
    out += kDigits[channel & 15];
  }
  return out;
}

}  // namespace engine
