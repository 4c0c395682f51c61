/*
 * Converts bytes to base64 text and back by way of 24-bit groups: three bytes in, four 6-bit
 * characters out. Both directions share one alphabet, and the reverse table is derived from it at
 * compile time, so the two cannot drift apart. Decode gives up at the first broken rule and never
 * returns a partial result.
 */
#include "game/core/Base64.h"

#include <array>

namespace stackrunner {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

// The value of each character, or kInvalid.
constexpr std::array<int8_t, 256> MakeValues() {
  std::array<int8_t, 256> values{};
  for (auto& v : values) v = kInvalid;
  // Stops at 64 to leave out the string's terminator; '=' is not in the alphabet, so it stays
  // kInvalid.
  for (int i = 0; i < 64; ++i) values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return values;
}
constexpr std::array<int8_t, 256> kValues = MakeValues();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The first byte lands in the top bits: bytes 1, 0, 0 make 0x010000, whose 6-bit parts 0, 16,
    // 0, 0 give "AQAA".
    uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text.push_back(kAlphabet[(group >> 18) & 63]);
    text.push_back(kAlphabet[(group >> 12) & 63]);
    text.push_back(kAlphabet[(group >> 6) & 63]);
    text.push_back(kAlphabet[group & 63]);
  }
  size_t rest = bytes.size() - i;
  if (rest == 1) {
    // One byte fills only 8 of the 12 bits that two characters carry, and the other four are zero:
    // byte 1 gives "AQ==".
    uint32_t group = uint32_t{bytes[i]} << 16;
    text.push_back(kAlphabet[(group >> 18) & 63]);
    text.push_back(kAlphabet[(group >> 12) & 63]);
    text.append("==");
  } else if (rest == 2) {
    uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    text.push_back(kAlphabet[(group >> 18) & 63]);
    text.push_back(kAlphabet[(group >> 12) & 63]);
    text.push_back(kAlphabet[(group >> 6) & 63]);
    text.push_back('=');
  }
  return text;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // At most two '=' count as padding. In "====" the first two are therefore read as data and
  // rejected by the table.
  size_t padding = 0;
  if (!text.empty() && text.back() == '=')
    padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t g = 0; g < text.size(); g += 4) {
    bool last = g + 4 == text.size();
    size_t real = last ? 4 - padding : 4;  // characters carrying data in this group
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      uint32_t value = 0;
      if (k < real) {
        // The cast keeps characters above 127 from becoming negative indexes where char is signed.
        int8_t v = kValues[static_cast<uint8_t>(text[g + k])];
        if (v == kInvalid) return std::nullopt;  // also catches '=' before the end
        value = static_cast<uint32_t>(v);
      }
      group = (group << 6) | value;
    }
    bytes.push_back(static_cast<uint8_t>(group >> 16));
    if (real >= 3) bytes.push_back(static_cast<uint8_t>(group >> 8));
    if (real == 4) bytes.push_back(static_cast<uint8_t>(group));
    // Canonical text only: the bits a padded group does not carry must be zero.
    if (real == 2 && (group & 0xFFFF) != 0) return std::nullopt;
    // Three characters carry 18 bits for two bytes, so two bits are left over: "AAB=" sets one of
    // them (0x40) and is refused.
    if (real == 3 && (group & 0xFF) != 0) return std::nullopt;
  }
  return bytes;
}

}  // namespace stackrunner
