// `stackrunner-cli build-levels`: reads content/levels/*.track and writes
// content/Resources/Maps/MapN.json for each. With --check nothing is written: it reports
// every map that differs from what its source gives (and exits 1), which is how the tests
// keep the committed maps in step with their sources.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cli/Commands.h"
#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/platform/Log.h"
#include "game/GameComponents.h"
#include "tools/LevelTools.h"

namespace {

// Printed with exit code 0 when help is asked for, and after the error line with exit code 2 for a
// bad argument.
void Usage() {
  std::puts(
      "usage: stackrunner-cli build-levels [--check] [--content DIR] [--levels DIR]\n"
      "  Builds each track-form level (DIR/levels/*.track, DIR the content folder) into its\n"
      "  map template DIR/Resources/Maps/MapN.json. --check writes nothing and exits 1 when\n"
      "  a committed map differs from what its source gives. docs/LEVELS.md has the form.");
}

}  // namespace

int RunBuildLevels(int argc, char** argv) {
  bool check = false;
  // The content folder fixed at compile time is the default; --content replaces it.
  std::string content = STACKRUNNER_CONTENT_DIR;
  std::string levels;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (arg == "--content" && i + 1 < argc) {
      // The extra ++i takes the value, so the loop does not read it as an option. A --content that
      // comes last has no value, fails the i + 1 < argc test and ends as an unknown argument.
      content = argv[++i];
    } else if (arg == "--levels" && i + 1 < argc) {
      levels = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "build-levels: unknown argument '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  // Resolved after the whole command line is read, so the default follows --content wherever that
  // option stands.
  if (levels.empty()) levels = stackrunner::tools::LevelsFolder(content);

  engine::Engine engine;
  engine::Resources::SetContentRoot(content);
  stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());

  std::vector<stackrunner::tools::SourceProblem> problems;
  const std::vector<stackrunner::tools::BuiltLevel> built =
      stackrunner::tools::BuildLevels(levels, content, problems);
  for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.ToString().c_str());
  // One problem in one source stops the run for every level, under --check too, before a map is
  // compared or written. All problems are printed first, so one run shows the full list.
  if (!problems.empty()) {
    std::fprintf(stderr, "build-levels: %zu problem(s); nothing written\n", problems.size());
    return 1;
  }

  int stale = 0;
  for (const auto& level : built) {
    std::string current;
    const bool exists = stackrunner::tools::ReadTextFile(level.mapPath, current);
    // The comparison is byte for byte, so a change in spacing alone counts as a difference. A map
    // that cannot be read is never the same; `exists` only lets the report say missing instead.
    const bool same = exists && current == level.text;
    if (check) {
      if (!same) {
        ++stale;
        std::printf("%s: %s (build-levels writes it from %s)\n", level.mapPath.c_str(),
                    exists ? "differs from its source" : "missing", level.sourcePath.c_str());
      }
      // Keeps --check away from the write below; a matching map gets no line of its own.
      continue;
    }
    // A map that already has the right text is not opened for writing, so a second build leaves it
    // untouched.
    if (!same) {
      std::filesystem::create_directories(std::filesystem::path(level.mapPath).parent_path());
      std::ofstream out(level.mapPath, std::ios::binary);
      out << level.text;
      // Stopping here leaves the maps written earlier in the loop in place; the next run finds
      // those unchanged.
      if (!out) {
        std::fprintf(stderr, "build-levels: cannot write %s\n", level.mapPath.c_str());
        return 1;
      }
    }
    // Map number 0 gives no useful MapN label, so such a level is listed by its path.
    if (level.source.map == 0)
      std::printf("%s  %s\n", level.mapPath.c_str(), same ? "unchanged" : "written");
    else
      std::printf("Map%-2d %-24s %zu straights, %d checkpoint(s), path %3.0f  %s\n",
                  level.source.map, ("\"" + level.source.title + "\"").c_str(),
                  level.source.straights.size(), level.layout.checkPoints, level.layout.pathLength,
                  same ? "unchanged" : "written");
  }
  if (check) {
    if (stale > 0) {
      std::printf("build-levels --check: %d map(s) out of date; run stackrunner-cli build-levels\n",
                  stale);
      return 1;
    }
    std::printf("build-levels --check: %zu map(s) match their sources\n", built.size());
  }
  return 0;
}
