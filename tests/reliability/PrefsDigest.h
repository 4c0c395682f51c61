#pragma once
// PrefsDigest: a 64-bit fingerprint of a whole set of stored values (keys, types and bits),
// so a test can tell which save a store holds without printing the values. The reliability
// player prints the digest of every save before and after it commits.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <variant>

#include "engine/prefs/PrefsBackend.h"

namespace reliability {

/// FNV-1a over every key, its type and its value's bytes, in key order.
inline uint64_t PrefsDigest(const std::map<std::string, engine::PrefValue>& values) {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  for (const auto& [key, value] : values) {
    const uint64_t keyLength = key.size();
    mix(&keyLength, sizeof keyLength);
    mix(key.data(), key.size());
    const uint8_t type = static_cast<uint8_t>(value.index());
    mix(&type, 1);
    if (const auto* i = std::get_if<int32_t>(&value)) {
      mix(i, sizeof *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      uint32_t bits = 0;
      std::memcpy(&bits, f, sizeof bits);
      mix(&bits, sizeof bits);
    } else {
      const std::string& text = std::get<std::string>(value);
      const uint64_t length = text.size();
      mix(&length, sizeof length);
      mix(text.data(), text.size());
    }
  }
  return h;
}

}  // namespace reliability
