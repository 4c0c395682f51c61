// stackrunner: the desktop player. The game in a portrait window (540 x 960 by default,
// resizable) with OpenGL ES 3.0 through GLFW, sound through OpenAL, and the saves in the
// user data folder.
//
// The frame: poll the window's events (they queue pointer and key events for the engine's
// next input phase), step the engine by the real time since the last frame, draw, swap,
// and wait out the rest of the frame's 1/60 s. Losing the focus or being minimised is the
// application pause: the advertising wrapper hears it, and the game stands still (no steps)
// until the window is back, as a phone app does in the background.
//
// The session is recorded as it is played (SessionReplay, docs/REPLAYS.md): F9 saves the
// replay so far into the data folder's replays/, and an error the game logs saves one there
// with a report of the last log lines. `--replay FILE` plays a replay in the window instead
// of the player's input, on saves in memory.
//
// Without a display (no X11 or Wayland) the player says so in one line, names the headless
// commands and exits with 1.

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/common/AppSession.h"
#include "app/common/ArgNumber.h"
#include "app/common/GameIcons.h"
#include "app/common/SessionReplay.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/ReplayPlayback.h"
#include "app/desktop/WindowIcon.h"
#include "engine/Engine.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/outbox/SqliteEventOutbox.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/prefs/UserDataDir.h"
#include "engine/replay/FrameClock.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/SoundBank.h"
#include "game/services/AnalyticsOutboxSink.h"
#include "render/GlHeaders.h"
#include "render/OffscreenContext.h"
#include "render/Renderer.h"
#include "render/SpriteAtlas.h"

namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
constexpr int kDefaultFrameRate = 60;
constexpr const char* kHeadless =
    "run headless instead: stackrunner-cli [--scene NAME] [--frames N], "
    "stackrunner-cli screenshot --out shot.png [--scene NAME] [--frames N]";

std::string gLastGlfwError;

void OnGlfwError(int /*code*/, const char* description) {
  gLastGlfwError = description != nullptr ? description : "";
}

void Usage() {
  std::puts(
      "usage: stackrunner [--scene NAME] [--data DIR] [--quality INDEX] [--size WxH]\n"
      "                   [--frames N [--capture PNG]] [--replay FILE]\n"
      "                   [--record FILE]\n"
      "  Plays Stack Runner in a window, from the Loading scene (or NAME). Saves go to\n"
      "  DIR/prefs.sqlite (default: the user data folder), with the analytics outbox.\n"
      "  --quality picks the graphics preset (0 best .. 6 fastest); --size the window's\n"
      "  size (default 540x960).\n"
      "  --frames quits after N frames and --capture then writes the window's last frame\n"
      "  (smoke tests). --replay plays a recorded session (F9 saves the one being played\n"
      "  into DIR/replays; --record FILE writes it to FILE on quitting). Drag with the mouse (or a "
      "finger) to steer, or use the arrow keys.");
}

struct Options {
  std::string scene = "Loading";
  std::string dataDir;
  int quality = -1;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  long frames = -1;  // quit after this many frames; -1: when the window closes
  std::string capture;
  std::string replay;
  std::string record;
};

// 0 when the options are good, else the exit code.
int Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "-h" || arg == "--help") {
      Usage();
      return -1;
    } else if (arg == "--scene" && v != nullptr) {
      o.scene = v;
      ++i;
    } else if (arg == "--data" && v != nullptr) {
      o.dataDir = v;
      ++i;
    } else if (arg == "--quality" || arg == "--frames" || arg == "--size") {
      std::string error;
      std::optional<long> n;
      if (arg == "--quality" && (n = stackrunner::app::ParseWholeArg(arg, v, 0, 6, error)))
        o.quality = static_cast<int>(*n);
      else if (arg == "--frames" &&
               (n = stackrunner::app::ParseWholeArg(arg, v, 0, 5'000'000, error)))
        o.frames = *n;
      else if (arg != "--size" ||
               !stackrunner::app::ParseSizeArg(arg, v, 8192, o.width, o.height, error)) {
        std::fprintf(stderr, "stackrunner: %s\n", error.c_str());
        Usage();
        return 2;
      }
      ++i;
    } else if (arg == "--replay" && v != nullptr) {
      o.replay = v;
      ++i;
    } else if (arg == "--record" && v != nullptr) {
      o.record = v;
      ++i;
    } else if (arg == "--capture" && v != nullptr) {
      o.capture = v;
      ++i;
    } else {
      std::fprintf(stderr, "stackrunner: unknown or incomplete argument '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  return 0;
}

GLFWwindow* OpenWindow(const Options& o) {
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SAMPLES, 0);  // the renderer multisamples off-screen itself
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  GLFWwindow* window = glfwCreateWindow(o.width, o.height, "Stack Runner", nullptr, nullptr);
  if (window == nullptr) {
    // Some drivers give GLES only through EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window = glfwCreateWindow(o.width, o.height, "Stack Runner", nullptr, nullptr);
  }
  return window;
}

// Writes the default framebuffer's picture (before the swap) to a PNG.
void Capture(const std::string& path, int width, int height) {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> rows(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.data() + (height - 1 - y) * row, row, rows.data() + y * row);
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;  // the window is opaque
  render::WritePng(path, width, height, rows);
}

}  // namespace

int main(int argc, char** argv) {
  // The renderer knows no game type: the game's icons are wired in before anything draws.
  render::SpriteAtlas::SetIcons(stackrunner::GameIcons());
  Options options;
  if (int code = Parse(argc, argv, options); code != 0) return code < 0 ? 0 : code;
  std::unique_ptr<ReplayPlayback> playback;
  if (!options.replay.empty()) {
    std::string error;
    playback = ReplayPlayback::Load(options.replay, error);
    if (playback == nullptr) {
      std::fprintf(stderr, "stackrunner: %s\n", error.c_str());
      return 2;
    }
    options.scene = playback->Scene();
  }

  glfwSetErrorCallback(OnGlfwError);
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasDisplay =
      (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
  if (!hasDisplay || glfwInit() != GLFW_TRUE) {
    std::fprintf(stderr, "stackrunner: no display to open a window on (%s); %s\n",
                 hasDisplay ? gLastGlfwError.c_str() : "DISPLAY is not set", kHeadless);
    return 1;
  }
  GLFWwindow* window = OpenWindow(options);
  if (window == nullptr) {
    std::fprintf(stderr, "stackrunner: cannot open an OpenGL ES 3.0 window (%s); %s\n",
                 gLastGlfwError.c_str(), kHeadless);
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  SetWindowIcon(window);

  {
    engine::Engine engine;
    const std::filesystem::path data = options.dataDir.empty()
                                           ? engine::DefaultUserDataDir()
                                           : std::filesystem::path(options.dataDir);
    // Settings, content types, the saves, the outside services' stand-ins and the sponsor
    // overlay, shared with the web player.
    AppSession::Options setup;
    if (playback != nullptr) {
      // A replay touches none of the player's files and sends nothing: its saves and its
      // events stay in memory.
      setup.prefs = playback->TakePrefs();
    } else {
      setup.prefs = std::make_unique<engine::SqlitePrefsBackend>(data);
      // The analytics outbox has tables of its own in the saves' file, which must exist first.
      auto outbox = std::make_unique<engine::SqliteEventOutbox>(data);
      if (outbox->IsOpen()) setup.outbox = std::move(outbox);
      setup.transport = std::make_unique<engine::CurlHttpTransport>();
    }
    setup.quality = options.quality;
    AppSession session(std::move(setup));
    // With a sound device, every clip is synthesised now so none is made during play.
    if (session.StartSound()) stackrunner::SoundBank::Prepare();

    render::Renderer renderer;
    if (!renderer.Initialize()) {
      std::fprintf(stderr, "stackrunner: the renderer could not start on this OpenGL ES context\n");
      glfwDestroyWindow(window);
      glfwTerminate();
      return 1;
    }
    DesktopInput input(window);
    if (playback != nullptr) {
      playback->ApplyLaunch();
      input.Detach();  // the tape is the input
    }
    // The log goes on to the terminal: the recording's sink would otherwise end the log's
    // own printing there (it prints only while nothing else listens), and a replay's
    // differences, every warning and error with them, would go unseen.
    const int terminalLog = engine::Log::AddSink([](const engine::LogEntry& e) {
      std::fprintf(stderr, "[%s] %s\n", engine::ToString(e.level), e.message.c_str());
    });
    SessionReplay recording(data / "replays", options.scene, "desktop");
    engine::FrameClock frameClock;
    bool saveKeyDown = false;
    // The settings panel's "save replay" link saves like F9.
    if (playback == nullptr)
      engine::Platform::SetReplaySaver([&recording] { return recording.Save().has_value(); });

    engine.Scenes().LoadScene(options.scene);
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool paused = false;
    long frame = 0;
    while (!glfwWindowShouldClose(window) && !engine::Platform::QuitRequested() &&
           (options.frames < 0 || frame < options.frames)) {
      if (paused)
        glfwWaitEventsTimeout(0.1);
      else
        glfwPollEvents();
      if (input.Away() != paused) {
        paused = input.Away();
        AppSession::NotifyPause(paused);
        last = Clock::now();  // no jump in time on the way back
      }
      session.Analytics().Update();  // uploads on its own thread; never waits here
      if (paused && glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE) continue;

      int fbWidth = 0, fbHeight = 0;
      glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
      if (fbWidth <= 0 || fbHeight <= 0) continue;
      const render::Viewport game = render::Renderer::GameViewport(fbWidth, fbHeight);
      if (playback == nullptr)
        engine::UiSystem::Current()->SetScreenSize(glm::vec2(game.width, game.height));
      input.SetGameArea(game, fbHeight);

      const Clock::time_point now = Clock::now();
      if (playback != nullptr) {
        if (const std::optional<float> dt = playback->BeforeStep(session.Sponsor())) {
          session.StepGame(*dt);
          playback->AfterStep(engine);
        }
      } else if (!paused) {
        const float dt = frameClock.Next(std::chrono::duration<double>(now - last).count(),
                                         engine::kMaximumDeltaTime);
        recording.BeforeStep(dt);
        session.StepGame(dt);
        recording.AfterStep(session.Sponsor());
        last = now;
      }
      const bool saveKey = glfwGetKey(window, GLFW_KEY_F9) == GLFW_PRESS;
      if (saveKey && !saveKeyDown && playback == nullptr) recording.Save();
      saveKeyDown = saveKey;
      session.UpdateOverlay();
      // The game picks a preset from the device's grade at boot; --quality overrides it.
      if (options.quality >= 0) engine::Platform::SetQualityLevel(options.quality);
      renderer.Render(fbWidth, fbHeight, 0);
      ++frame;
      if (!options.capture.empty() && frame == options.frames)
        Capture(options.capture, fbWidth, fbHeight);
      glfwSwapBuffers(window);

      // The frame-rate cap: the game's own choice, else 60 per second.
      const int fps = engine::Platform::TargetFrameRate() > 0 ? engine::Platform::TargetFrameRate()
                                                              : kDefaultFrameRate;
      const Clock::time_point next = now + std::chrono::microseconds(1000000 / fps);
      if (!paused) std::this_thread::sleep_until(next);
    }
    if (!options.record.empty() && playback == nullptr) recording.SaveTo(options.record);
    engine::Platform::SetReplaySaver(nullptr);
    engine::Log::RemoveSink(terminalLog);
    // Like a phone app being closed: what the game set is kept (the session saves).
  }
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}
