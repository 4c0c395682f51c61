#pragma once
/// What prefs_kill_writer saves, shared with the test that kills it.

#include <cstdint>
#include <string>

namespace prefs_kill_writer {

constexpr const char* kCounterKey = "counter";
constexpr const char* kTextKey = "text";

/// The text saved with `counter`: its own number, then a filler whose length (16 to ~12000
/// bytes) changes with the counter, so saves span one to several pages.
inline std::string TextFor(int counter) {
  std::string text = "counter=" + std::to_string(counter) + ";";
  const uint32_t length = 16 + (static_cast<uint32_t>(counter) * 2654435761u) % 12000;
  for (uint32_t i = 0; text.size() < length; ++i)
    text += static_cast<char>('a' + (static_cast<uint32_t>(counter) + i) % 26);
  return text;
}

}  // namespace prefs_kill_writer
