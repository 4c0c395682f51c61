// libFuzzer entry for the "scenario" target: a scenario script through the headless runner's
// reader (tools/ScenarioRunner::FromJson). Any text is refused with a message or gives a
// runner, which then plays its first three frames; never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/fuzz/FuzzTargets.h"
#include "tools/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_targets::QuietLog quiet;
  nlohmann::json script;
  std::string error;
  if (!engine::ParseJsonText(fuzz_targets::Text(data, size), script, error)) return 0;
  std::unique_ptr<stackrunner::tools::ScenarioRunner> runner =
      stackrunner::tools::ScenarioRunner::FromJson(script, "fuzz.json", error);
  if (runner == nullptr) {
    fuzz_targets::Require(!error.empty(), "a refused script without a message");
    return 0;
  }
  for (int frame = 0; frame < 3 && !runner->Done(); ++frame) runner->Advance();
  (void)runner->Trace();
  return 0;
}
