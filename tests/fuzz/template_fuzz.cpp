// libFuzzer entry for the "template" target (see FuzzTargets.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_targets::GameTypes types;
  return fuzz_targets::TemplateFile(data, size);
}
