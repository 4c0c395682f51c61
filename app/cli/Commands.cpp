/*
 * Finds the function that runs a subcommand from its exact name, and counts the cores that set the
 * default number of parallel level processes.
 */
#include "app/cli/Commands.h"

#include <sched.h>

#include <algorithm>
#include <cstring>
#include <thread>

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

unsigned UsableCores() {
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) return std::max(1, CPU_COUNT(&mask));
  // hardware_concurrency gives 0 when the count is unknown; the floor of 1 still lets one process
  // start.
  return std::max(1u, std::thread::hardware_concurrency());
}
