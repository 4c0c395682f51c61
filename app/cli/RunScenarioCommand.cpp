// `stackrunner-cli run SCRIPT`: plays a scenario script headless and prints its JSON trace
// (docs/SCENARIOS.md). Exit code 0 when every step went as written, 1 when the trace lists
// problems (a widget not found, an awaited event not posted), 2 for a script that cannot be
// read.

#include <cstdio>
#include <fstream>
#include <string>

#include "app/cli/Commands.h"
#include "engine/platform/JsonText.h"
#include "tools/ScenarioRunner.h"

namespace {

// Turns the arguments into a runner built from the script, plays it to the end and passes its
// trace to WriteTrace, whose result becomes the exit code. Recording is switched on before the run
// and the replay is saved ahead of the trace, so a replay that cannot be written ends the command
// with 2 and no trace. The replay command finishes through the same WriteTrace, so a change to its
// output or exit codes reaches both.
void Usage() {
  std::puts(
      "usage: stackrunner-cli run SCRIPT [--out FILE] [--log] [--record REPLAY]\n"
      "  Plays the scenario script SCRIPT (JSON, see docs/SCENARIOS.md) without a window and\n"
      "  prints the trace as JSON (to FILE with --out). --log also shows the game's log lines\n"
      "  on stderr as they happen. --record writes the run as a replay file (docs/REPLAYS.md).\n"
      "  Exit code 1 when the trace lists problems.");
}

}  // namespace

int RunScenario(int argc, char** argv) {
  std::string script, out, record;
  bool log = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last, without its value, matches no branch and is refused below as an
    // unknown argument, since it starts with '-'. A second script name is refused the same way.
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--record" && i + 1 < argc) {
      record = argv[++i];
    } else if (arg == "--log") {
      log = true;
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (script.empty() && !arg.empty() && arg[0] != '-') {
      script = arg;
    } else {
      std::fprintf(stderr, "run: unknown argument '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  if (script.empty()) {
    Usage();
    return 2;
  }
  std::string error;
  std::unique_ptr<stackrunner::tools::ScenarioRunner> runner =
      stackrunner::tools::ScenarioRunner::FromFile(script, error, log);
  if (runner == nullptr) {
    std::fprintf(stderr, "run: %s\n", error.c_str());
    return 2;
  }
  if (!record.empty()) runner->StartRecording();
  runner->Run();
  if (!record.empty()) {
    std::ofstream file(record, std::ios::binary);
    file << stackrunner::WriteReplay(runner->Game().Recorded());
    if (!file) {
      std::fprintf(stderr, "run: cannot write %s\n", record.c_str());
      return 2;
    }
  }
  return WriteTrace(runner->Trace(), out, "run");
}

// `command` only prefixes the error message. A trace that cannot be written returns 2, whatever
// problems it lists.
int WriteTrace(const nlohmann::json& trace, const std::string& out, const char* command) {
  const std::string text = engine::DumpJson(trace, 2) + "\n";
  if (out.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    std::ofstream file(out, std::ios::binary);
    file << text;
    if (!file) {
      std::fprintf(stderr, "%s: cannot write %s\n", command, out.c_str());
      return 2;
    }
  }
  // The const operator[] cannot add a missing key, so the trace must already hold "problems". An
  // empty list gives 0, and one entry or twenty give 1.
  return trace["problems"].empty() ? 0 : 1;
}
