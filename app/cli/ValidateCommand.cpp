// `stackrunner-cli validate`: the content check. Prints every problem with its file and
// where in it, then a count; exit code 1 when there is any problem (warnings alone pass).

#include <cstdio>
#include <string>

#include "app/cli/Commands.h"
#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "game/GameComponents.h"
#include "tools/ContentCheck.h"

namespace {

// Points the engine's resources at a content folder, registers the game's components, then has
// CheckContent gather its findings and prints them one per line before the totals. The content
// root and the registry are set up ahead of the check. Bad arguments return 2, which keeps them
// apart from the 1 that means errors in the content.
void Usage() {
  std::puts(
      "usage: stackrunner-cli validate [--content DIR]\n"
      "  Checks the content folder (default: the build's content/): every scene, template and\n"
      "  map is loaded and built, and everything the game would trip over is listed with its\n"
      "  file and field: unknown tags or layers, missing references and templates, missing\n"
      "  sound clips, too few flag widgets or skin entries, checkpoint marks out of order, too\n"
      "  few maps, levels whose maps are out of date. Exit code 1 when there is a problem.");
}

}  // namespace

int RunValidate(int argc, char** argv) {
  std::string content = STACKRUNNER_CONTENT_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--content" && i + 1 < argc) {
      // Replaces the folder compiled in as the default; when the option is repeated, the last one
      // counts.
      content = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "validate: unknown argument '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  engine::Engine engine;
  // The same folder goes to CheckContent below; keep the two equal, so that resources are looked
  // up in the folder being checked.
  engine::Resources::SetContentRoot(content);
  stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());
  const std::vector<stackrunner::tools::CheckProblem> found =
      stackrunner::tools::CheckContent(content);
  // Each finding adds to exactly one counter: two errors and three warnings print "2 problem(s), 3
  // warning(s)" and return 1, while three warnings alone return 0.
  int errors = 0, warnings = 0;
  for (const auto& p : found) {
    std::printf("%s\n", p.ToString().c_str());
    (p.warning ? warnings : errors) += 1;
  }
  std::printf("validate: %s: %d problem(s), %d warning(s)\n", content.c_str(), errors, warnings);
  return errors > 0 ? 1 : 0;
}
