// libFuzzer entry for the "track_form" target: a level in the track form through the level
// tools' reader (tools/LevelSource). Any text gives a level and a list of problems, never a
// crash; every problem names the file and a line of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"
#include "tools/LevelSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz_targets::Text(data, size));
  std::vector<stackrunner::tools::SourceProblem> problems;
  const stackrunner::tools::LevelSource level =
      stackrunner::tools::ParseLevelSource(text, "levels/fuzz.track", problems);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const auto& p : problems) {
    fuzz_targets::Require(p.file == "levels/fuzz.track", "a problem without its file");
    fuzz_targets::Require(p.line >= 0 && p.line <= lines, "a problem on a line the file has not");
    fuzz_targets::Require(!p.message.empty(), "a problem without a message");
  }
  (void)level;
  return 0;
}
