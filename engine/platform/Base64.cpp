/*
 * Converts bytes to padded Base64 text and back, three bytes to four characters at a time, both
 * directions sharing one alphabet table.
 */
#include "engine/platform/Base64.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {
constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string Base64(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    uint32_t triple = 0;
    for (std::size_t j = 0; j < 3; ++j)
      triple = (triple << 8) | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0u);
    // n bytes fill n + 1 characters and '=' pads the rest, so a single byte ends in "==".
    for (std::size_t j = 0; j < 4; ++j)
      out += j <= n ? kBase64[(triple >> (18 - 6 * j)) & 63] : '=';
  }
  return out;
}

bool FromBase64(std::string_view text, std::string& bytes) {
  if (text.size() % 4 != 0) return false;
  bytes.clear();
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    uint32_t quad = 0;
    int padding = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      // strchr would match a NUL to the table's terminator, giving index 64, so NUL is ruled out
      // first.
      const char* at = c != '\0' ? std::strchr(kBase64, c) : nullptr;
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++padding;
        quad <<= 6;
        continue;
      }
      // Also refuses a digit after padding, as in "AB=C".
      if (at == nullptr || padding > 0) return false;
      quad = (quad << 6) | static_cast<uint32_t>(at - kBase64);
    }
    for (int j = 0; j < 3 - padding; ++j) bytes += static_cast<char>((quad >> (16 - 8 * j)) & 0xFF);
  }
  return true;
}

}  // namespace engine
