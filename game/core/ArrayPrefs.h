#pragma once
/// ArrayPrefs: an array of 32-bit integers stored as one text value of the preference store.
///
/// Stored format: the standard base64 text (see Base64) of a byte block
///   offset 0          1 byte   type tag, 1 = array of 32-bit integers (the only kind)
///   offset 1 + 4*k    4 bytes  element k, two's complement, least significant byte first
/// so n elements take 1 + 4n bytes on every device; an empty array is the tag byte alone.
/// Reading a damaged value never fails: it logs an error and gives an empty array, leaving
/// the store as it was. Text that is not base64 counts as a damaged block.

#include <cstdint>
#include <string>
#include <vector>

namespace stackrunner {

class ArrayPrefs {
 public:
  ArrayPrefs() = delete;

  /// Stores `intArray` under `key` and saves the store. False when the store refused the
  /// value or failed to save.
  static bool SetIntArray(const std::string& key, const std::vector<int32_t>& intArray);
  /// The array under `key`; empty when the key is absent (silently) or its value is not a
  /// valid block (with an error line: "Corrupt preference file for KEY" for a bad length or
  /// bad base64, "KEY is not a Int32 array" for a wrong type tag).
  static std::vector<int32_t> GetIntArray(const std::string& key);

  /// The byte block of `intArray` (no base64), for tests and tools.
  static std::vector<uint8_t> EncodeBlock(const std::vector<int32_t>& intArray);
};

}  // namespace stackrunner
