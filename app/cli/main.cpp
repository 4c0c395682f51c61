// stackrunner-cli: the headless runner. Loads a scene by name and steps frames.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Log.h"

namespace {

void Usage() {
  std::puts(
      "usage: stackrunner-cli [--scene NAME] [--frames N] [--dt SECONDS]\n"
      "  Runs the game without a window: loads the scene (default Loading) and steps\n"
      "  N frames (default 600) of DT seconds (default 1/60).");
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene = "Loading";
  long frames = 600;
  double dt = 1.0 / 60.0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--scene") {
      if (const char* v = next()) scene = v;
    } else if (arg == "--frames") {
      if (const char* v = next()) frames = std::strtol(v, nullptr, 10);
    } else if (arg == "--dt") {
      if (const char* v = next()) dt = std::strtod(v, nullptr);
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "stackrunner-cli: unknown argument '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  if (frames < 0 || dt <= 0.0) {
    std::fprintf(stderr, "stackrunner-cli: --frames must be >= 0 and --dt > 0\n");
    return 2;
  }
  engine::Engine engine;
  engine.Scenes().LoadScene(scene);
  for (long f = 0; f < frames; ++f) engine.Step(static_cast<float>(dt));
  std::printf("stepped %ld frames of %.4f s; scene '%s'; %zu objects\n", frames, dt,
              engine.Scenes().ActiveSceneName().c_str(), engine.GetWorld().ObjectCount());
  return 0;
}
