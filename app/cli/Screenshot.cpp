// `stackrunner-cli screenshot`: plays the game headless to a chosen moment and draws that
// frame off-screen (EGL surfaceless, no display needed) into a PNG, reporting the draw calls
// per frame and the CPU time the renderer took to build each frame.
//
// The game is set up as the headless runner sets it up (settings, game components, the
// service stand-ins), with saves kept in memory unless --data names a folder, so taking a
// screenshot never changes the player's saves. Only the last frames are drawn (drawing reads
// the state and changes nothing, so the earlier ones need not be).

#include "app/cli/Screenshot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/common/ArgNumber.h"
#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "game/services/ScriptedRewardedVideo.h"
#include "game/services/SocialEventService.h"
#include "render/GlHeaders.h"
#include "render/OffscreenContext.h"
#include "render/Renderer.h"
#include "tools/ScenarioRunner.h"

namespace {

constexpr long kDrawnFrames = 30;  // frames drawn at the end, for the figures

// The off-screen drawing context, or null after saying why.
std::unique_ptr<render::OffscreenContext> OpenContext(int width, int height) {
  // Mesa writes no shader cache into the home folder for a one-off picture.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  std::string reason;
  std::unique_ptr<render::OffscreenContext> context =
      render::OffscreenContext::Create(width, height, reason);
  if (context == nullptr)
    std::fprintf(stderr, "stackrunner-cli screenshot: no off-screen OpenGL ES 3 context: %s\n",
                 reason.c_str());
  return context;
}

void Usage() {
  std::puts(
      "usage: stackrunner-cli screenshot --out PNG [--scene NAME] [--frames N] [--dt SECONDS]\n"
      "                                  [--size WxH] [--quality INDEX] [--data DIR]\n"
      "                                  [--script FILE]\n"
      "  Plays the scene (default Loading) for N frames (default 120) of DT seconds (default\n"
      "  1/60) without a window and writes the last frame, WxH pixels (default 540x960), to\n"
      "  PNG. Prints the draw calls per frame and the CPU time to build a frame. --quality\n"
      "  picks the graphics preset (0 best .. 6 fastest); --data DIR plays with the saves in\n"
      "  DIR/prefs.sqlite (default: a fresh store in memory). --script FILE plays a scenario\n"
      "  script (docs/SCENARIOS.md) instead and draws the frame it ends on.");
}

// Draws the frames to be measured and keeps their figures: the draw calls, the renderer's own
// CPU time to build a frame, the driver's time to take it and to finish drawing it. The
// first drawn frame compiles and uploads, so it is left out of the times.
class FrameRecorder {
 public:
  FrameRecorder(render::Renderer& renderer, render::OffscreenContext& context, int quality)
      : renderer_(renderer), context_(context), quality_(quality) {}

  void Draw() {
    // The game picks a preset from the device's grade at boot; --quality overrides it.
    if (quality_ >= 0) engine::Platform::SetQualityLevel(quality_);
    glFinish();  // nothing of the last frame left in the driver: each frame timed alone
    const render::FrameStats& stats =
        renderer_.Render(context_.Width(), context_.Height(), context_.Framebuffer());
    const auto start = std::chrono::steady_clock::now();
    glFinish();
    const double finish =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (drawn_ > 0) {
      buildSum_ += stats.buildMilliseconds;
      buildMax_ = std::max(buildMax_, stats.buildMilliseconds);
      submitSum_ += stats.submitMilliseconds;
      finishSum_ += finish;
      ++measured_;
    }
    callsMax_ = std::max(callsMax_, stats.drawCalls);
    last_ = stats;
    ++drawn_;
  }

  /// Writes the last frame to `out` and prints the figures after the line `what`.
  bool Finish(const std::string& out, const std::string& what) const {
    const bool saved =
        render::WritePng(out, context_.Width(), context_.Height(), context_.ReadPixels());
    const int n = std::max(measured_, 1);
    std::printf("screenshot: %s, %dx%d, %s\n", out.c_str(), context_.Width(), context_.Height(),
                what.c_str());
    std::printf("renderer: %s; quality %d (world %dx%d, %d samples)\n",
                context_.RendererName().c_str(), last_.qualityLevel, last_.sceneWidth,
                last_.sceneHeight, last_.samples);
    std::printf("draw calls per frame: %d (world %d, interface %d); at most %d over the last %d\n",
                last_.drawCalls, last_.worldDrawCalls, last_.drawCalls - last_.worldDrawCalls,
                callsMax_, drawn_);
    std::printf("instances %d (of %d meshes in the scene), triangles %d\n", last_.instances,
                last_.meshes, last_.triangles);
    std::printf("CPU time to build a frame: %.2f ms mean, %.2f ms max over %d frames\n",
                buildSum_ / n, buildMax_, measured_);
    std::printf("driver: %.2f ms to take a frame, %.2f ms more to finish drawing it (glFinish)\n",
                submitSum_ / n, finishSum_ / n);
    return saved;
  }

 private:
  render::Renderer& renderer_;
  render::OffscreenContext& context_;
  int quality_;
  render::FrameStats last_;
  double buildSum_ = 0.0, buildMax_ = 0.0, submitSum_ = 0.0, finishSum_ = 0.0;
  int drawn_ = 0, measured_ = 0, callsMax_ = 0;
};

}  // namespace

int ScenarioScreenshot(const ScenarioFactory& make, const std::string& what, bool keepScreen,
                       const std::string& out, int width, int height, int quality) {
  std::string error;
  long total = 0;
  {
    auto counting = make(error);
    if (counting == nullptr) {
      std::fprintf(stderr, "stackrunner-cli screenshot: %s\n", error.c_str());
      return 2;
    }
    for (; !counting->Done(); ++total) counting->Advance();
  }
  std::unique_ptr<render::OffscreenContext> context = OpenContext(width, height);
  if (context == nullptr) return 1;
  auto runner = make(error);
  if (runner == nullptr) return 2;
  if (quality >= 0) engine::Platform::SetQualityLevel(quality);
  render::Renderer renderer;
  if (!renderer.Initialize()) {
    std::fprintf(stderr, "stackrunner-cli screenshot: the renderer could not start\n");
    return 1;
  }
  // The script's pointer positions are pixels of its own screen width: keep that width and
  // take the picture's proportions; the renderer scales the interface to the picture. A
  // replay keeps its whole screen, so that every recorded press lands where it did.
  if (!keepScreen) {
    const render::Viewport game = render::Renderer::GameViewport(width, height);
    engine::UiSystem* ui = engine::UiSystem::Current();
    const float screenWidth = ui->ScreenSize().x;
    ui->SetScreenSize(glm::vec2(screenWidth, screenWidth * game.height / game.width));
  }
  FrameRecorder recorder(renderer, *context, quality);
  for (long f = 0; !runner->Done(); ++f) {
    runner->Advance();
    if (f >= total - kDrawnFrames) recorder.Draw();
  }
  const std::string said = what + " after " + std::to_string(total) + " frames; scene '" +
                           runner->Game().Engine().Scenes().ActiveSceneName() + "'";
  return recorder.Finish(out, said) ? 0 : 1;
}

int RunScreenshot(int argc, char** argv) {
  std::string scene = "Loading", out, script, dataDir;
  long frames = 120;
  double dt = 1.0 / 60.0;
  int width = 540, height = 960, quality = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    std::string error;
    const auto refuse = [&error] {
      std::fprintf(stderr, "stackrunner-cli screenshot: %s\n", error.c_str());
      Usage();
      return 2;
    };
    if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (arg == "--scene" && (v = next())) {
      scene = v;
    } else if (arg == "--frames") {
      const auto n = stackrunner::app::ParseWholeArg(arg, next(), 1, 100'000, error);
      if (!n) return refuse();
      frames = *n;
    } else if (arg == "--dt") {
      const auto s = stackrunner::app::ParseRealArg(arg, next(), 1e-6, 1.0, error);
      if (!s) return refuse();
      dt = *s;
    } else if (arg == "--out" && (v = next())) {
      out = v;
    } else if (arg == "--size") {
      if (!stackrunner::app::ParseSizeArg(arg, next(), 8192, width, height, error)) return refuse();
    } else if (arg == "--quality") {
      const auto q = stackrunner::app::ParseWholeArg(arg, next(), 0, 6, error);
      if (!q) return refuse();
      quality = static_cast<int>(*q);
    } else if (arg == "--data" && (v = next())) {
      dataDir = v;
    } else if (arg == "--script" && (v = next())) {
      script = v;
    } else {
      std::fprintf(stderr, "stackrunner-cli screenshot: unknown or incomplete argument '%s'\n",
                   arg.c_str());
      Usage();
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "stackrunner-cli screenshot: needs --out PNG\n");
    Usage();
    return 2;
  }
  if (!script.empty()) {
    const auto make = [&script](std::string& error) {
      return stackrunner::tools::ScenarioRunner::FromFile(script, error);
    };
    return ScenarioScreenshot(make, "script '" + script + "'", false, out, width, height, quality);
  }

  std::unique_ptr<render::OffscreenContext> context = OpenContext(width, height);
  if (context == nullptr) return 1;

  engine::Engine engine;
  engine::Settings::Load();
  engine::Platform::ApplySettings();
  if (quality >= 0) engine::Platform::SetQualityLevel(quality);
  stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());
  std::unique_ptr<engine::PrefsBackend> backend;
  if (dataDir.empty())
    backend = std::make_unique<engine::MemoryPrefsBackend>();
  else
    backend = std::make_unique<engine::SqlitePrefsBackend>(std::filesystem::path(dataDir));
  engine::PrefStore prefs(std::move(backend));
  engine::PrefStore::SetCurrent(&prefs);
  stackrunner::AdsManager::SetProvider(std::make_shared<stackrunner::ScriptedRewardedVideo>());
  stackrunner::AnalyticsService::SetSink(std::make_shared<stackrunner::MemoryAnalyticsSink>());
  stackrunner::SocialEventService::SetSink(std::make_shared<stackrunner::MemoryAnalyticsSink>());

  render::Renderer renderer;
  if (!renderer.Initialize()) {
    std::fprintf(stderr, "stackrunner-cli screenshot: the renderer could not start\n");
    engine::PrefStore::SetCurrent(nullptr);
    return 1;
  }
  const render::Viewport game = render::Renderer::GameViewport(width, height);
  engine::UiSystem::Current()->SetScreenSize(glm::vec2(game.width, game.height));

  engine.Scenes().LoadScene(scene);
  FrameRecorder recorder(renderer, *context, quality);
  for (long f = 0; f < frames; ++f) {
    engine.Step(static_cast<float>(dt));
    if (f >= frames - kDrawnFrames) recorder.Draw();
  }
  char what[256];
  std::snprintf(what, sizeof(what), "scene '%s' after %ld frames of %.4f s",
                engine.Scenes().ActiveSceneName().c_str(), frames, dt);
  const bool saved = recorder.Finish(out, what);
  engine::PrefStore::SetCurrent(nullptr);
  return saved ? 0 : 1;
}
