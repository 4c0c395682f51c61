// libFuzzer entry for the "web_store" target (see FuzzTargets.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz_targets::WebStoreText(data, size);
}
