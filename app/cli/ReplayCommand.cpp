// `stackrunner-cli replay FILE`: plays a recorded session headless, checking it against the
// state hashes taken while it was recorded, and prints the trace like `run` does
// (docs/REPLAYS.md). `--screenshot FRAME --out PNG` draws that frame instead. Exit code 0
// when the playback matched the recording throughout, 1 when it differed (the trace's
// problems say at which frame and in what), 2 for a file that cannot be played here (another
// format or content version, damaged).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cli/Commands.h"
#include "app/cli/Screenshot.h"
#include "tools/ScenarioRunner.h"

namespace {

void Usage() {
  std::puts(
      "usage: stackrunner-cli replay FILE [--out TRACE] [--log]\n"
      "       stackrunner-cli replay FILE --screenshot FRAME --out PNG [--size WxH]\n"
      "  Plays the replay FILE without a window, compares it with the state hashes taken\n"
      "  while it was recorded, and prints the trace as JSON (docs/SCENARIOS.md), or draws\n"
      "  frame FRAME to PNG. Exit code 1 when the playback differs from the recording.");
}

bool WholeNumber(const std::string& text, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < 1 || v > 100000000) return false;
  out = v;
  return true;
}

}  // namespace

int RunReplay(int argc, char** argv) {
  std::string file, out, size = "432x768";
  long frame = -1;
  bool log = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--screenshot" && hasValue) {
      if (!WholeNumber(argv[++i], frame)) {
        std::fprintf(stderr, "replay: --screenshot takes a frame number from 1, not '%s'\n",
                     argv[i]);
        Usage();
        return 2;
      }
    } else if (arg == "--size" && hasValue) {
      size = argv[++i];
    } else if (arg == "--log") {
      log = true;
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (file.empty() && !arg.empty() && arg[0] != '-') {
      file = arg;
    } else {
      std::fprintf(stderr, "replay: unknown argument '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  if (file.empty() || (frame > 0 && out.empty())) {
    Usage();
    return 2;
  }
  nlohmann::json script = {{"replay", file}};
  if (frame > 0) {
    int width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width < 16 || height < 16 ||
        width > 4096 || height > 4096) {
      std::fprintf(stderr, "replay: --size expects WxH from 16x16 to 4096x4096, not '%s'\n",
                   size.c_str());
      return 2;
    }
    script["replayFrames"] = frame;
    const auto make = [&script, &file](std::string& error) {
      return stackrunner::tools::ScenarioRunner::FromJson(script, file, error);
    };
    return ScenarioScreenshot(make, "replay '" + file + "'", true, out, width, height, -1);
  }
  std::string error;
  auto runner = stackrunner::tools::ScenarioRunner::FromJson(script, file, error, log);
  if (runner == nullptr) {
    std::fprintf(stderr, "replay: %s\n", error.c_str());
    return 2;
  }
  runner->Run();
  return WriteTrace(runner->Trace(), out, "replay");
}
