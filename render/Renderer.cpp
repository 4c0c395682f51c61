/*
 * Draws one frame: border, world, then interface. Render clears the whole framebuffer to the
 * border colour, has the scene drawn into a separate target at the preset's scale, presents that
 * into the game's viewport and draws the interface on top. One DrawCounter runs through both
 * passes and fills the FrameStats that Render returns and LastFrame reads later. Initialize must
 * succeed first; until then Render paints only the border and a plain sky colour.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "render/GlHeaders.h"
#include "render/QualityPreset.h"
#include "render/SceneRenderer.h"
#include "render/SceneTarget.h"
#include "render/UiRenderer.h"

namespace render {
namespace {

// The border around a game column in a wide window: a deep slate that frames the bright
// game without competing with it.
constexpr float kBorder[3] = {0.10f, 0.12f, 0.16f};

}  // namespace

// Holds what lives from frame to frame. The ready flag gates both the camera lookup and the
// interface, so neither renderer draws before Initialize has succeeded.
struct Renderer::Impl {
  SceneRenderer scene;
  SceneTarget target;
  UiRenderer ui;
  FrameStats stats;
  engine::Ref<engine::Camera> camera;
  bool ready = false;

  // The main camera, remembered between frames so that the world is not searched every
  // frame; searched again when the remembered one is gone, off, or not the tagged main one.
  engine::Camera* MainCamera() {
    engine::Camera* c = camera.Get();
    if (c != nullptr && c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    c = engine::Camera::Main();
    // A null result is stored too, so while there is no main camera each call searches again.
    camera = c;
    return c;
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

bool Renderer::Initialize() {
  // glGetString returns null when no context is current, which makes it a cheap test before any
  // other GL work.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr) {
    engine::Log::Error("Render: [context] no current OpenGL ES context, drawing nothing");
    return false;
  }
  // The interface is not initialised when the scene fails, since && stops at the first false.
  impl_->ready = impl_->scene.Initialize() && impl_->ui.Initialize();
  if (!impl_->ready)
    engine::Log::Error(std::string("Render: [") + version +
                       "] the renderer could not start, drawing nothing");
  return impl_->ready;
}

const FrameStats& Renderer::LastFrame() const {
  return impl_->stats;
}

// Caps the width at kWidestAspect times the height and centres the column; narrower windows are
// used whole. If a 1001 pixel window is cut to 600, x is 401 / 2 = 200, leaving 201 pixels on the
// right. Sizes are at least 1, so dividing by the height is possible.
Viewport Renderer::GameViewport(int width, int height) {
  Viewport v{0, 0, std::max(width, 1), std::max(height, 1)};
  if (static_cast<float>(v.width) > kWidestAspect * v.height) {
    v.width = std::max(1, static_cast<int>(std::lround(kWidestAspect * v.height)));
    v.x = (width - v.width) / 2;
  }
  return v;
}

const FrameStats& Renderer::Render(int width, int height, unsigned framebuffer) {
  const auto start = std::chrono::steady_clock::now();
  FrameStats& stats = impl_->stats;
  // The same object is reused every frame, so the reference returned earlier shows the new values
  // from here on.
  stats = FrameStats{};
  DrawCounter counter;

  const Viewport game = GameViewport(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, std::max(width, 1), std::max(height, 1));
  // glClear obeys the scissor and the write masks, so state left over from earlier drawing would
  // otherwise leave parts uncleared.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(kBorder[0], kBorder[1], kBorder[2], 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  const int level = engine::Platform::QualityLevel();
  const QualityPreset quality = QualityPresetFor(level);
  // Clamped as QualityPresetFor does, so the reported level is the preset in use: 9 reads as 6.
  stats.qualityLevel = std::clamp(level, 0, kQualityPresetCount - 1);

  engine::Camera* camera = impl_->ready ? impl_->MainCamera() : nullptr;
  if (camera != nullptr) {
    // At scale 0.5 a 101 x 201 viewport becomes 51 x 101, as halves round up.
    const int w = std::max(1, static_cast<int>(std::lround(game.width * quality.renderScale)));
    const int h = std::max(1, static_cast<int>(std::lround(game.height * quality.renderScale)));
    impl_->target.Begin(w, h, quality.samples);
    // The aspect comes from the viewport, not from w and h, whose rounding would stretch the
    // picture slightly: 51 / 101 is not quite 101 / 201.
    impl_->scene.Draw(*camera, static_cast<float>(game.width) / game.height, quality, counter);
    impl_->target.Present(framebuffer, game.x, game.y, game.width, game.height);
    stats.sceneWidth = impl_->target.Width();
    stats.sceneHeight = impl_->target.Height();
    stats.samples = impl_->target.Samples();
    stats.drewWorld = true;
  } else {
    // No camera (a loading screen, say): the sky's horizon colour behind the interface.
    const engine::Color& c = engine::RenderSettings::Current().skyHorizonColor;
    // glClear ignores the viewport, so the scissor is what keeps the border intact.
    glEnable(GL_SCISSOR_TEST);
    glScissor(game.x, game.y, game.width, game.height);
    glClearColor(c.r, c.g, c.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  // Taken before the interface adds its own calls to the same counter.
  stats.worldDrawCalls = counter.drawCalls;

  if (impl_->ready) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    impl_->ui.Draw(game, counter);
  }

  stats.drawCalls = counter.drawCalls;
  stats.instances = counter.instances;
  stats.triangles = counter.triangles;
  stats.meshes = counter.meshes;
  const double wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  stats.buildMilliseconds = counter.buildMilliseconds;
  // Submit time is the rest of the wall time after building, held at 0 or above. It is CPU time
  // spent in this call, not the time the GPU takes.
  stats.submitMilliseconds = std::max(wall - counter.buildMilliseconds, 0.0);
  return stats;
}

}  // namespace render
