#include "app/cli/Commands.h"

#include <cstring>

CommandFunction FindCommand(const char* name) {
  struct Entry {
    const char* name;
    CommandFunction run;
  };
  static const Entry kCommands[] = {
      {"build-levels", RunBuildLevels},     {"validate", RunValidate}, {"autoplay", RunAutoplay},
      {"generate-level", RunGenerateLevel}, {"run", RunScenario},      {"replay", RunReplay},
  };
  for (const Entry& e : kCommands)
    if (std::strcmp(e.name, name) == 0) return e.run;
  return nullptr;
}
