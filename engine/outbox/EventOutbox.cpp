/*
 * Builds ids as text, one derived from its inputs and so repeatable, the other random.
 */
#include "engine/outbox/EventOutbox.h"

#include <random>

namespace engine {

std::string OutboxBatchId(const std::string& installId, int64_t firstSeq) {
  return installId + "-" + std::to_string(firstSeq);
}

std::string RandomHexId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string id;
  for (int word = 0; word < 4; ++word) {
    // Each 32-bit word gives 8 digits, lowest four bits first.
    uint32_t bits = device();
    for (int i = 0; i < 8; ++i, bits >>= 4) id.push_back(kHex[bits & 0xf]);
  }
  return id;
}

}  // namespace engine
