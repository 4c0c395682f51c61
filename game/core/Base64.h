#pragma once
/// Base64: the standard base64 text encoding (alphabet A-Z a-z 0-9 + /, '=' padding, no line
/// breaks), as used for integer arrays in the preference store.
///
/// Decoding is strict: the text's length is a multiple of 4; only alphabet characters, with
/// one or two '=' at the very end; no spaces or line breaks; the unused low bits of the last
/// character before the padding are zero (so every block has exactly one text). Anything else
/// is not base64 and gives nullopt.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stackrunner {

class Base64 {
 public:
  Base64() = delete;

  /// The base64 text of `bytes`: 4 characters per 3 bytes, the last group padded with '='.
  static std::string Encode(std::span<const uint8_t> bytes);
  /// The bytes of `text`, or nullopt when it is not strict base64 (see above).
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace stackrunner
