// stackrunner (web): the game in a browser page, compiled with emscripten to WebAssembly and
// drawn with WebGL2 on the page's <canvas id="canvas"> (app/web/index.html).
//
// Start-up: a WebGL2 context on the canvas, the shared app set-up (AppSession) with the
// saves in the page's localStorage, the renderer, the Loading scene; then the browser runs
// Frame once per display refresh (requestAnimationFrame). main returns at once and the
// runtime stays alive.
//
// The frame: size the canvas's pixels to its CSS box times the device pixel ratio (capped,
// since phones report up to 3 and the interface needs no more than 2), step the engine by
// the real time since the last frame, draw, and tell the page once that the game has drawn
// (it then drops its loading message). The page's script (app/web/page.js) forwards
// pointer, key and visibility events through the stackrunner_* functions below; sound starts
// on the first touch or click, as browsers only let a page play sound after one.
//
// A hidden page (another tab, the phone's home screen) is the application pause: the
// advertising wrapper hears it, the game stands still, held fingers are lifted and the
// saves are written, since a phone may end a hidden page without warning.
//
// The session is recorded as it is played (SessionReplay, docs/REPLAYS.md);
// stackrunnerPage.saveReplay() (and the settings panel's "save replay" link) downloads the
// replay so far. stackrunnerPage.playReplay(text) reloads the page as index.html?replay to
// play a replay file instead of the game (WebReplay): no saves, input or analytics of the
// page's own; stackrunnerPage.replayResult() says how it went.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/common/AppSession.h"
#include "app/common/GameIcons.h"
#include "app/common/SessionReplay.h"
#include "app/web/ScreenReport.h"
#include "app/web/WebInput.h"
#include "app/web/WebReplay.h"
#include "engine/Engine.h"
#include "engine/net/FetchHttpTransport.h"
#include "engine/outbox/WebStorageEventOutbox.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/WebStoragePrefsBackend.h"
#include "engine/replay/FrameClock.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/SoundBank.h"
#include "game/services/AnalyticsOutboxSink.h"
#include "render/Renderer.h"
#include "render/SpriteAtlas.h"

namespace {

constexpr const char* kCanvas = "#canvas";
/// Most canvas pixels per CSS pixel.
constexpr double kMaxPixelRatio = 2.0;
/// Longest step of game time per frame, seconds: a page that stalled (a tab switch the
/// browser did not report, a long garbage collection) does not jump the game ahead.
constexpr float kLongestFrameSeconds = 0.25f;
constexpr int kDisplayRate = 60;

struct WebApp {
  engine::Engine engine;
  std::unique_ptr<AppSession> session;
  engine::WebStoragePrefsBackend* prefsBackend = nullptr;  // owned by the session's store
  render::Renderer renderer;
  WebInput input;
  SessionReplay recording{"/data/replays", "Loading", "web"};
  engine::FrameClock frameClock;
  std::string replayText;
  double lastMs = 0;
  bool hidden = false;
  bool drewFirstFrame = false;
  bool wakeLock = false;
  int frameInterval = 1;  // display refreshes per game frame
  long drawnFrames = 0;   // frames drawn (the game's own stand still under a sponsor video)
  int width = 0;
  int height = 0;
  std::string report;
};

WebApp* gApp = nullptr;

// A replay played in place of the game (index.html?replay).
struct WebReplayApp {
  std::unique_ptr<WebReplay> replay;  // null when it could not be played
  std::string error;
  render::Renderer renderer;
  int framesPerDraw = 1;
  int width = 0;
  int height = 0;
  bool drewFirstFrame = false;
  std::string result;
};

WebReplayApp* gReplay = nullptr;

// The page's script offers these; see page.js.
// clang-format off
EM_JS(void, PageFirstFrame, (), { if (window.stackrunnerPage) stackrunnerPage.firstFrame(); });
EM_JS(void, PageFrameDone, (double stepMs, double dt), {
  if (window.stackrunnerPage) stackrunnerPage.frameDone(stepMs, dt);
});
EM_JS(void, PageFailed, (const char* why), {
  if (window.stackrunnerPage) stackrunnerPage.failed(UTF8ToString(why));
});
EM_JS(void, PageReady, (), { if (window.stackrunnerPage) stackrunnerPage.ready(); });
EM_JS(int, PageOpenUrl, (const char* url),
      { return window.stackrunnerPage && stackrunnerPage.openUrl(UTF8ToString(url)) ? 1 : 0; });
EM_JS(void, PageWakeLock, (int on), {
  if (window.stackrunnerPage) stackrunnerPage.setWakeLock(!!on);
});
// A line of the game's log at the console level that matches its own (0 info, 1 warning,
// 2 error): emscripten's stderr would make every line a warning.
EM_JS(void, PageLog, (int level, const char* text), {
  var line = UTF8ToString(text);
  if (level >= 2) console.error(line);
  else if (level === 1) console.warn(line);
  else console.info(line);
});
// navigator.vibrate where the browser has it (not Safari, nor desktops without a motor,
// which accept the call and do nothing).
EM_JS(void, PageVibrate, (const int* pattern, int count), {
  if (typeof navigator.vibrate !== 'function') return;
  navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
// Downloads the session's replay (the settings panel's "save replay" link).
EM_JS(int, PageSaveReplay, (), {
  return window.stackrunnerPage && stackrunnerPage.saveReplay() ? 1 : 0;
});
// The analytics endpoint the page names (window.stackrunnerConfig.analyticsEndpoint, set by
// the site's index.html or a test), malloc'ed; empty: the setting's.
EM_JS(char*, PageAnalyticsEndpoint, (), {
  var c = window.stackrunnerConfig;
  var s = c && typeof c.analyticsEndpoint === 'string' ? c.analyticsEndpoint : "";
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
// The replay the page was opened to play (stackrunnerPage.playReplay), malloc'ed; null when
// it was opened to play the game.
EM_JS(char*, PagePendingReplay, (), {
  var text = window.stackrunnerPage ? stackrunnerPage.pendingReplay() : null;
  if (typeof text !== 'string') return 0;
  var n = lengthBytesUTF8(text) + 1;
  var p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});
// Tape frames played per drawn frame (index.html?replay=N; 1 by default).
EM_JS(int, PageReplayFramesPerDraw, (), {
  return window.stackrunnerPage ? stackrunnerPage.replayFramesPerDraw() : 1;
});
// navigator.deviceMemory (GB, Chrome only; 0 elsewhere).
EM_JS(double, PageDeviceMemoryGB, (), { return Number(navigator.deviceMemory) || 0; });
// clang-format on

// The device's memory as the browser reports it, unless the settings give the device.
void ReadDeviceFromBrowser() {
  if (engine::Settings::Has("deviceOverride")) return;
  const double gigabytes = PageDeviceMemoryGB();
  if (gigabytes <= 0) return;
  engine::DeviceInfo device = engine::ReadDeviceInfoFromOS();  // the fallbacks, on the web
  device.systemMemoryMB = static_cast<int>(std::lround(gigabytes * 1024));
  engine::Platform::SetDeviceOverride(device);
}

// Runs `body` with the exceptions that would leave the game's C++ for the page's
// JavaScript logged instead (the browser would only show a number, and the frame loop
// would stop).
template <class Body>
void Guarded(const char* where, Body&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("web: [") + where + "] " + e.what() + ", going on");
  } catch (...) {
    engine::Log::Error(std::string("web: [") + where + "] an unknown exception, going on");
  }
}

void ApplyFrameRate(WebApp& app) {
  const int fps = engine::Platform::TargetFrameRate();
  const int interval =
      fps > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<double>(kDisplayRate) / fps)))
              : 1;
  if (interval != app.frameInterval) {
    app.frameInterval = interval;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
  }
  if (engine::Platform::NeverSleep() != app.wakeLock) {
    app.wakeLock = engine::Platform::NeverSleep();
    PageWakeLock(app.wakeLock ? 1 : 0);
  }
}

// Gives the canvas as many pixels as its CSS box times the (capped) device pixel ratio;
// `width` and `height` are its pixels so far and then.
void FitCanvas(int& width, int& height, double& cssWidth, double& cssHeight) {
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  if (w == width && h == height) return;
  emscripten_set_canvas_element_size(kCanvas, w, h);
  width = w;
  height = h;
}

void DrawFrame() {
  WebApp& app = *gApp;
  double cssWidth = 0, cssHeight = 0;
  FitCanvas(app.width, app.height, cssWidth, cssHeight);
  const int width = app.width, height = app.height;
  const render::Viewport game = render::Renderer::GameViewport(width, height);
  engine::UiSystem::Current()->SetScreenSize(glm::vec2(game.width, game.height));
  app.input.SetGameArea(game, width, height, cssWidth, cssHeight);

  const double now = emscripten_get_now();
  const float dt = app.frameClock.Next((now - app.lastMs) / 1000.0, kLongestFrameSeconds);
  app.lastMs = now;
  double stepMs = 0.0;  // the game's own frame, without the recording around it
  if (!app.hidden) {
    app.recording.BeforeStep(dt);
    const double before = emscripten_get_now();
    app.session->StepGame(dt);
    stepMs = emscripten_get_now() - before;
    app.recording.AfterStep(app.session->Sponsor());
  }
  if (!app.hidden) app.session->Analytics().Update();  // after the step's timing
  app.session->UpdateOverlay();
  ++app.drawnFrames;
  app.renderer.Render(width, height, 0);
  if (!app.drewFirstFrame) {
    app.drewFirstFrame = true;
    PageFirstFrame();
  }
  PageFrameDone(app.hidden ? 0.0 : stepMs, app.hidden ? 0.0 : dt);
  ApplyFrameRate(app);
}

void Frame() {
  Guarded("frame", DrawFrame);
}

// A frame of a replay: the tape's next frames, drawn. The interface keeps the replay's own
// screen size (its input was recorded on it).
void DrawReplayFrame() {
  WebReplayApp& app = *gReplay;
  double cssWidth = 0, cssHeight = 0;
  FitCanvas(app.width, app.height, cssWidth, cssHeight);
  app.replay->Play(app.framesPerDraw);
  app.renderer.Render(app.width, app.height, 0);
  if (!app.drewFirstFrame) {
    app.drewFirstFrame = true;
    PageFirstFrame();
  }
  if (app.replay->Done()) emscripten_cancel_main_loop();
}

void ReplayFrame() {
  Guarded("replay", DrawReplayFrame);
}

// Plays the replay `text` instead of the game; false when the page cannot show it.
bool StartReplay(const std::string& text) {
  gReplay = new WebReplayApp();  // lives as long as the page
  gReplay->framesPerDraw = std::max(1, PageReplayFramesPerDraw());
  gReplay->replay = WebReplay::Start(text, gReplay->error);
  if (gReplay->replay == nullptr) {
    engine::Log::Warning("replay: " + gReplay->error);
    PageFailed(("This replay cannot be played here: " + gReplay->error).c_str());
    PageReady();
    return true;
  }
  if (!gReplay->renderer.Initialize()) {
    PageFailed("The game could not start its graphics in this browser (WebGL 2).");
    return false;
  }
  emscripten_set_main_loop(ReplayFrame, 0, false);
  PageReady();
  return true;
}

bool OpenInNewTab(const std::string& url) {
  return PageOpenUrl(url.c_str()) != 0;
}

}  // namespace

// What the page's script calls (page.js). Nothing happens before the game is up.
extern "C" {

/// A pointer event: `phase` 0 down, 1 move, 2 up, 3 cancel; CSS pixels from the canvas's
/// top-left corner.
EMSCRIPTEN_KEEPALIVE void stackrunner_pointer(int phase, int pointerId, double x, double y) {
  if (gApp == nullptr || phase < 0 || phase > 3) return;
  Guarded("pointer",
          [&] { gApp->input.Pointer(static_cast<WebInput::Phase>(phase), pointerId, x, y); });
}

/// A key went down (1) or up (0); `code` is an engine::Key value.
EMSCRIPTEN_KEEPALIVE void stackrunner_key(int down, int code) {
  if (gApp != nullptr) Guarded("key", [&] { gApp->input.Key(down != 0, code); });
}

/// Characters typed, UTF-8.
EMSCRIPTEN_KEEPALIVE void stackrunner_text(const char* utf8) {
  if (gApp != nullptr) Guarded("text", [&] { gApp->input.Text(utf8); });
}

/// Starts the sound; called by the page from inside a touch or click handler, where the
/// browser allows it. 1 when sound plays, 0 when the game runs muted.
EMSCRIPTEN_KEEPALIVE int stackrunner_start_sound() {
  bool started = false;
  if (gApp != nullptr) Guarded("sound", [&] { started = gApp->session->StartSound(); });
  return started ? 1 : 0;
}

/// The page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void stackrunner_page_hidden(int hidden) {
  if (gApp == nullptr || gApp->hidden == (hidden != 0)) return;
  gApp->hidden = hidden != 0;
  Guarded("visibility", [] {
    AppSession::NotifyPause(gApp->hidden);
    if (gApp->hidden) {
      gApp->input.ReleaseAll();
      gApp->session->Prefs().Save();
      gApp->session->Analytics().Flush();  // the page may never be shown again
    }
  });
  gApp->lastMs = emscripten_get_now();  // no jump in time on the way back
}

/// The browser's online state: 1 online, 0 offline (navigator.onLine and its events).
EMSCRIPTEN_KEEPALIVE void stackrunner_online(int online) {
  engine::Platform::SetDeviceOnline(online != 0);
}

/// Writes the saves now and sends what analytics it can (the page is being left, or its
/// graphics were lost).
EMSCRIPTEN_KEEPALIVE void stackrunner_save() {
  if (gApp != nullptr)
    Guarded("save", [] {
      gApp->session->Prefs().Save();
      gApp->session->Analytics().Flush();
    });
}

/// The session's replay so far (docs/REPLAYS.md), JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* stackrunner_replay() {
  if (gApp == nullptr) return "null";
  Guarded("replay", [] { gApp->replayText = gApp->recording.Text(); });
  return gApp->replayText.c_str();
}

/// The replay being played (index.html?replay) as the command line's trace with "done" and
/// "frames", or {"error"} when it could not be played; null when the page plays the game.
/// JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* stackrunner_replay_result() {
  if (gReplay == nullptr) return "null";
  Guarded("replay", [] {
    gReplay->result = gReplay->replay != nullptr ? gReplay->replay->Result().dump()
                                                 : nlohmann::json{{"error", gReplay->error}}.dump();
  });
  return gReplay->result.c_str();
}

/// The ScreenReport of the last frame, JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* stackrunner_state() {
  if (gApp == nullptr) return "null";
  Guarded("state", [] {
    gApp->report = ScreenReport(gApp->input, gApp->session->Video(), gApp->drawnFrames,
                                gApp->session->SoundStarted(), gApp->prefsBackend->IsOpen());
  });
  return gApp->report.c_str();
}

}  // extern "C"

int main() {
  // The renderer knows no game type: the game's icons are wired in before anything draws.
  render::SpriteAtlas::SetIcons(stackrunner::GameIcons());
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = false;  // the renderer draws the world into its own buffers
  attributes.stencil = false;
  attributes.antialias = false;  // it multisamples those itself
  attributes.failIfMajorPerformanceCaveat = false;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    PageFailed("This browser cannot run the game: it needs WebGL 2.");
    return 1;
  }
  emscripten_webgl_make_context_current(context);

  engine::Log::AddSink([](const engine::LogEntry& e) {
    PageLog(static_cast<int>(e.level),
            ("[" + std::string(engine::ToString(e.level)) + "] " + e.message).c_str());
  });
  if (char* replay = PagePendingReplay()) {
    const std::string text = replay;
    std::free(replay);
    return StartReplay(text) ? 0 : 1;
  }
  gApp = new WebApp();  // lives as long as the page
  auto backend = std::make_unique<engine::WebStoragePrefsBackend>(
      engine::WebStoragePrefsBackend::LocalStorage());
  gApp->prefsBackend = backend.get();
  AppSession::Options options;
  options.prefs = std::move(backend);
  // Analytics wait in localStorage beside the saves and go out with the browser's fetch.
  options.outbox = std::make_unique<engine::WebStorageEventOutbox>(
      engine::WebStoragePrefsBackend::LocalStorage());
  options.transport = std::make_unique<engine::FetchHttpTransport>();
  options.platform = "web";
  char* endpoint = PageAnalyticsEndpoint();
  options.analyticsEndpoint = endpoint;
  std::free(endpoint);
  gApp->session = std::make_unique<AppSession>(std::move(options));
  // Sound starts on the first touch, which also starts play: synthesise the clips now.
  stackrunner::SoundBank::Prepare();
  engine::Platform::SetURLOpener(OpenInNewTab);
  engine::Platform::SetReplaySaver([] { return PageSaveReplay() != 0; });
  engine::Platform::SetVibrator([](const std::vector<int>& pattern) {
    PageVibrate(pattern.data(), static_cast<int>(pattern.size()));
  });
  ReadDeviceFromBrowser();

  if (!gApp->renderer.Initialize()) {
    PageFailed("The game could not start its graphics in this browser (WebGL 2).");
    return 1;
  }
  gApp->engine.Scenes().LoadScene("Loading");
  gApp->lastMs = emscripten_get_now();
  emscripten_set_main_loop(Frame, 0, false);
  PageReady();
  return 0;
}
