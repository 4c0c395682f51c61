// `stackrunner-cli generate-level`: a first draft of a level in the track form, printed or
// written to a file, for a designer to edit and then build like any other level.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/cli/Commands.h"
#include "tools/LevelGenerator.h"

namespace {

// The mechanics come from the generator through %s, so the help lists the same names that
// --mechanics accepts.
void Usage() {
  std::printf(
      "usage: stackrunner-cli generate-level --map N [--seed S] [--length UNITS]\n"
      "                                      [--mechanics LIST] [--difficulty 0..1]\n"
      "                                      [--title TEXT] [--theme NAME] [--out FILE]\n"
      "  Drafts a level in the track form: straights joined by alternating turns, filled with\n"
      "  cubes to pick up and challenges of the mechanics listed (comma separated: %s),\n"
      "  harder with the difficulty. Prints it, or writes FILE (content/levels/mapNN.track).\n"
      "  Then: stackrunner-cli build-levels, validate and autoplay --panel.\n",
      stackrunner::tools::GeneratorMechanics());
}

// The number must fill all of `text`: "12x" stops at the x and an empty text moves `end` nowhere,
// so both fail. The bounds are inclusive, and NaN fails both comparisons. `out` is written even
// when the result is false.
bool Number(const char* text, double lo, double hi, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

int RunGenerateLevel(int argc, char** argv) {
  stackrunner::tools::GeneratorRequest request;
  // 0 means --map was not given; Number takes nothing below 1 for it, so the check after the loop
  // cannot mistake a given value.
  request.map = 0;
  std::string out;
  std::set<std::string> known;
  {
    // The list is split at its commas, and std::ws drops the blank after each comma so that it
    // does not become part of a name.
    std::stringstream list(stackrunner::tools::GeneratorMechanics());
    std::string m;
    while (std::getline(list >> std::ws, m, ',')) known.insert(m);
  }
  // Every option but --help takes the value after it.
  for (int i = 1; i < argc; i += 2) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    double v = 0;
    // `ok` starts as "a value follows" and turns false when Number refuses it, which sends the
    // option down to the last branch. With --length 20, below the minimum of 60, the message names
    // both --length and '20'; an unknown option with a value leaves `ok` true and only its name is
    // shown.
    bool ok = value != nullptr;
    if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (arg == "--map" && ok && (ok = Number(value, 1, 100000, v))) {
      // The cast drops a fraction: 3.7 gives map 3.
      request.map = static_cast<int>(v);
    } else if (arg == "--seed" && ok && (ok = Number(value, 0, 4294967295.0, v))) {
      // The upper bound, 4294967295, is the largest uint32_t, so the cast cannot overflow.
      request.seed = static_cast<uint32_t>(v);
    } else if (arg == "--length" && ok && (ok = Number(value, 60, 5000, v))) {
      request.length = static_cast<float>(v);
    } else if (arg == "--difficulty" && ok && (ok = Number(value, 0, 1, v))) {
      request.difficulty = static_cast<float>(v);
    } else if (arg == "--title" && ok) {
      request.title = value;
    } else if (arg == "--theme" && ok) {
      request.theme = value;
    } else if (arg == "--out" && ok) {
      out = value;
    } else if (arg == "--mechanics" && ok) {
      std::stringstream list(value);
      std::string m;
      while (std::getline(list, m, ',')) {
        // Names must match exactly: a blank after a comma or an empty entry between two commas is
        // refused.
        if (known.count(m) == 0) {
          std::fprintf(stderr, "generate-level: unknown mechanic '%s'; expected %s\n", m.c_str(),
                       stackrunner::tools::GeneratorMechanics());
          return 2;
        }
        request.mechanics.insert(m);
      }
    } else {
      std::fprintf(
          stderr, "generate-level: bad or unknown argument '%s'%s\n", arg.c_str(),
          value != nullptr && !ok ? std::string(" '").append(value).append("'").c_str() : "");
      Usage();
      return 2;
    }
  }
  if (request.map <= 0) {
    std::fprintf(stderr, "generate-level: --map N is needed\n");
    return 2;
  }
  const std::string text = stackrunner::tools::GenerateLevel(request);
  if (out.empty()) {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  // Opening the file empties an existing one, so this waits until the arguments are checked and
  // the draft is complete.
  std::ofstream file(out, std::ios::binary);
  file << text;
  if (!file) {
    std::fprintf(stderr, "generate-level: cannot write %s\n", out.c_str());
    return 2;
  }
  return 0;
}
