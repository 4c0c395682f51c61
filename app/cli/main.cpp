// stackrunner-cli: the headless runner. Loads a scene by name and steps frames.
#include <any>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/cli/Commands.h"
#include "app/cli/Screenshot.h"
#include "app/common/ArgNumber.h"
#include "app/common/GameIcons.h"
#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/prefs/UserDataDir.h"
#include "engine/ui/Image.h"
#include "game/GameComponents.h"
#include "game/core/EventDispatcher.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "game/services/ScriptedRewardedVideo.h"
#include "game/services/SocialEventService.h"
#include "render/SpriteAtlas.h"

namespace {

// The ranges of the command line's numbers: about a day of frames at 60 a second, and frame
// times from a microsecond to a second (the engine steps at most a third of a second).
constexpr long kMaxFrames = 5'000'000;
// ParseRealArg takes both ends of this range as valid and refuses 0 and negative steps, so each
// accepted frame moves time forward.
constexpr double kMinDt = 1e-6;
constexpr double kMaxDt = 1.0;

void Usage() {
  std::puts(
      "usage: stackrunner-cli [--scene NAME] [--frames N] [--dt SECONDS]\n"
      "                       [--data DIR | --memory-prefs]\n"
      "  Runs the game without a window: loads the scene (default Loading) and steps\n"
      "  N frames (default 600) of DT seconds (default 1/60). Saves go to DIR/prefs.sqlite\n"
      "  (default: the user data folder), or stay in memory with --memory-prefs.\n"
      "       stackrunner-cli screenshot --out PNG [...]   (see screenshot --help)\n"
      "       stackrunner-cli build-levels [--check]       the track-form levels to maps\n"
      "       stackrunner-cli validate                     the content check\n"
      "       stackrunner-cli autoplay [LEVEL...]          the playtest bot (--panel: many)\n"
      "       stackrunner-cli generate-level --map N ...   a first draft of a level\n"
      "       stackrunner-cli run SCRIPT                   a scenario script to a JSON trace\n"
      "       stackrunner-cli replay FILE                  a recorded session played back");
}

}  // namespace

// The arguments are parsed to the end before the engine is built, so a bad one returns 2 with no
// settings or saves touched. A finished run returns 0 whatever the scene came to, including when
// no map was loaded; a script has to read the printed summary to tell.
int main(int argc, char** argv) {
  // The renderer knows no game type: the game's icons are wired in before anything draws.
  render::SpriteAtlas::SetIcons(stackrunner::GameIcons());
  // Dropping one argument leaves the subcommand's own name in its argv[0], so its options start at
  // index 1 as they do in a normal main.
  if (argc > 1 && std::string(argv[1]) == "screenshot") return RunScreenshot(argc - 1, argv + 1);
  // A first argument that names no command falls through to the option loop below, which is how
  // "--scene" gets there. Commands are looked up in first place only: "--dt 0.01 autoplay" ends as
  // an unknown argument.
  if (argc > 1)
    if (CommandFunction command = FindCommand(argv[1])) return command(argc - 1, argv + 1);
  std::string scene = "Loading";
  long frames = 600;
  double dt = 1.0 / 60.0;
  std::string dataDir;
  bool memoryPrefs = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Taking a value also advances i, so the loop's own ++i then steps past it. With "--frames 10"
    // i goes from 1 to 2 here and to 3 in the loop. At the end of the line i stays put and the
    // result is null.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    std::string error;
    // Holds error by reference, so it prints the text written after this point; the 2 it returns
    // becomes the exit code.
    const auto refuse = [&error] {
      std::fprintf(stderr, "stackrunner-cli: %s\n", error.c_str());
      Usage();
      return 2;
    };
    if (arg == "--scene" || arg == "--data") {
      const char* v = next();
      if (v == nullptr) {
        error = arg + " needs a value";
        return refuse();
      }
      (arg == "--scene" ? scene : dataDir) = v;
    } else if (arg == "--frames") {
      // A missing value arrives as null and is reported as "got nothing". Zero is allowed: the
      // scene is loaded, no frame is stepped and the summary is still printed.
      const auto n = stackrunner::app::ParseWholeArg(arg, next(), 0, kMaxFrames, error);
      if (!n) return refuse();
      frames = *n;
    } else if (arg == "--dt") {
      // The value must be a decimal such as 0.02. The "1/60" of the usage text is refused, because
      // strtod stops at the slash and leaves text over.
      const auto s = stackrunner::app::ParseRealArg(arg, next(), kMinDt, kMaxDt, error);
      if (!s) return refuse();
      dt = *s;
    } else if (arg == "--memory-prefs") {
      memoryPrefs = true;
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "stackrunner-cli: unknown argument '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  // Declared before prefs, so it is destroyed after it; the clearing of the current store at the
  // end of main depends on this order.
  engine::Engine engine;
  engine::Settings::Load();
  engine::Platform::ApplySettings();
  stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());

  // Saves: SQLite in the user data folder (or --data), or a throwaway store in memory.
  std::unique_ptr<engine::PrefsBackend> backend;
  if (memoryPrefs)
    backend = std::make_unique<engine::MemoryPrefsBackend>();
  else
    backend = std::make_unique<engine::SqlitePrefsBackend>(
        dataDir.empty() ? engine::DefaultUserDataDir() : std::filesystem::path(dataDir));
  // The store owns the backend, but SetCurrent is given the plain address of this local.
  engine::PrefStore prefs(std::move(backend));
  engine::PrefStore::SetCurrent(&prefs);

  // The outside services' headless stand-ins: videos are granted, events kept in memory.
  stackrunner::AdsManager::SetProvider(std::make_shared<stackrunner::ScriptedRewardedVideo>());
  stackrunner::AnalyticsService::SetSink(std::make_shared<stackrunner::MemoryAnalyticsSink>());
  stackrunner::SocialEventService::SetSink(std::make_shared<stackrunner::MemoryAnalyticsSink>());

  // Counts UpdateInfoMap posts on each gameplay bus, for the summary.
  int infoMapPosts = 0;
  // Remembers which bus already has the listener. It is not live at first, nor once that bus is
  // gone, so a new gameplay bus gets its own listener while the count runs on across them.
  engine::Ref<stackrunner::EventDispatcher> listenedBus;

  engine.Scenes().LoadScene(scene);
  for (long f = 0; f < frames; ++f) {
    engine.Step(static_cast<float>(dt));
    // Checked after the step, so posts made earlier in the step that brought up the bus are not
    // counted.
    if (engine.Scenes().ActiveSceneName() == "GamePlay" && !listenedBus.IsLive()) {
      listenedBus = stackrunner::EventDispatcher::Instance();
      listenedBus->RegisterListener(
          stackrunner::EventID::UpdateInfoMap,
          [&infoMapPosts](engine::Component*, const std::any&) { ++infoMapPosts; });
    }
  }
  // The name is that of the scene active at the end, which may differ from the one asked for with
  // --scene.
  std::printf("stepped %ld frames of %.4f s; scene '%s'; %zu objects\n", frames, dt,
              engine.Scenes().ActiveSceneName().c_str(), engine.GetWorld().ObjectCount());
  // The loading screen's bar, while it is up.
  if (engine::GameObject* fill =
          engine::GameObject::Find(stackrunner::GameManager::kLoadingBarName))
    if (const engine::Image* bar = fill->GetComponent<engine::Image>())
      std::printf("loading bar '%s' at %.3f\n", stackrunner::GameManager::kLoadingBarName,
                  bar->fillAmount);
  // The controller is tested first because the second test reads through it.
  const auto& controller = stackrunner::GamePlayController::instance;
  if (controller.IsLive() && controller->currentMapManager.IsLive())
    std::printf("map '%s' loaded; UpdateInfoMap posted %d time(s)\n",
                controller->currentMapManager->GetGameObject()->Name().c_str(), infoMapPosts);
  else
    std::printf("no map loaded\n");
  // Has to come before the return: prefs is destroyed ahead of the engine, whose teardown would
  // otherwise find a dead store as the current one.
  engine::PrefStore::SetCurrent(nullptr);
  return 0;
}
