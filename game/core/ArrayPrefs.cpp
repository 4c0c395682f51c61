/*
 * Packs an integer array into a tagged byte block, turns that into base64 text and keeps it as one
 * string preference. Reading runs the same steps backwards and checks the block's length and tag
 * before any element is rebuilt.
 */
#include "game/core/ArrayPrefs.h"

#include <optional>

#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Base64.h"

namespace stackrunner {
namespace {

constexpr uint8_t kInt32ArrayTag = 1;
constexpr size_t kElementSize = 4;

}  // namespace

std::vector<uint8_t> ArrayPrefs::EncodeBlock(const std::vector<int32_t>& intArray) {
  std::vector<uint8_t> block(1 + kElementSize * intArray.size());
  block[0] = kInt32ArrayTag;
  for (size_t k = 0; k < intArray.size(); ++k) {
    // Shifting an unsigned copy gives the same bytes on every machine: -2 becomes FE FF FF FF
    // after the tag.
    uint32_t bits = static_cast<uint32_t>(intArray[k]);
    for (size_t b = 0; b < kElementSize; ++b)
      block[1 + kElementSize * k + b] = static_cast<uint8_t>(bits >> (8 * b));
  }
  return block;
}

bool ArrayPrefs::SetIntArray(const std::string& key, const std::vector<int32_t>& intArray) {
  bool stored = engine::Prefs::SetString(key, Base64::Encode(EncodeBlock(intArray)));
  // Runs even when the value was refused, so other pending preferences are still saved.
  bool saved = engine::Prefs::Save();
  return stored && saved;
}

std::vector<int32_t> ArrayPrefs::GetIntArray(const std::string& key) {
  if (!engine::Prefs::HasKey(key)) return {};
  // The order of the tests below matters: the optional is checked before it is dereferenced, and
  // empty() before size() - 1, which would wrap around at zero.
  std::optional<std::vector<uint8_t>> block = Base64::Decode(engine::Prefs::GetString(key));
  // Text that is not base64 is as damaged as a block of the wrong length.
  if (!block || block->empty() || (block->size() - 1) % kElementSize != 0) {
    engine::Log::Error("Corrupt preference file for " + key);
    return {};
  }
  if ((*block)[0] != kInt32ArrayTag) {
    engine::Log::Error(key + " is not a Int32 array");
    return {};
  }
  // A block of 9 bytes gives (9 - 1) / 4 = 2 elements.
  size_t n = (block->size() - 1) / kElementSize;
  std::vector<int32_t> values(n);
  for (size_t k = 0; k < n; ++k) {
    uint32_t bits = 0;
    for (size_t b = 0; b < kElementSize; ++b)
      bits |= uint32_t{(*block)[1 + kElementSize * k + b]} << (8 * b);
    values[k] = static_cast<int32_t>(bits);
  }
  return values;
}

}  // namespace stackrunner
