#pragma once
// Shared set-up of the rendering tests: one off-screen GL context for the whole test
// process (EGL surfaceless), an engine and a renderer per test, and helpers that read what
// a frame shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"
#include "render/OffscreenContext.h"
#include "render/Renderer.h"

namespace rendertest {

/// One frame read back: RGBA, top row first.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  /// The pixel at x (from the left) and y (from the bottom, as screen points are).
  glm::vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.f;
  }
  /// The mean colour of a square of side 2r+1 around (x, y), bottom-left origin.
  glm::vec3 Mean(int x, int y, int r) const {
    glm::vec3 sum(0.f);
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        sum += At(px, py);
        ++n;
      }
    return n > 0 ? sum / static_cast<float>(n) : sum;
  }
  /// Writes the frame to $STACKRUNNER_RENDER_TEST_OUT/name.png when that is set (to look at
  /// what the tests draw); does nothing otherwise.
  void SaveIfAsked(const std::string& name) const {
    const char* dir = std::getenv("STACKRUNNER_RENDER_TEST_OUT");
    if (dir != nullptr && *dir != '\0')
      render::WritePng(std::string(dir) + "/" + name + ".png", width, height, rgba);
  }
};

/// The process-wide off-screen context, made on first use; null (with `reason`) when EGL
/// cannot give one.
inline render::OffscreenContext* SharedContext(std::string* reason = nullptr) {
  static std::string why;
  static std::unique_ptr<render::OffscreenContext> context = [] {
    // Keep Mesa from writing a shader cache into the home folder.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return render::OffscreenContext::Create(64, 64, why);
  }();
  if (reason != nullptr) *reason = why;
  return context.get();
}

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    context_ = SharedContext(&reason);
    if (context_ == nullptr) GTEST_SKIP() << "no off-screen OpenGL ES 3 context: " << reason;
    engine::Platform::ResetForTests();
    engine::RenderSettings::Reset();
    engine::MaterialLibrary::Shared().Reset();
    engine_ = std::make_unique<engine::Engine>();
    renderer_ = std::make_unique<render::Renderer>();
    ASSERT_TRUE(renderer_->Initialize());
  }
  void TearDown() override {
    renderer_.reset();
    engine_.reset();
    engine::Platform::ResetForTests();
    engine::RenderSettings::Reset();
    engine::MaterialLibrary::Shared().Reset();
  }

  /// Steps one frame (so the interface lays out) and draws it at width x height.
  Frame StepAndRender(int width, int height) {
    engine::UiSystem::Current()->SetScreenSize(
        glm::vec2(render::Renderer::GameViewport(width, height).width,
                  render::Renderer::GameViewport(width, height).height));
    engine_->Step(1.f / 60.f);
    return RenderOnly(width, height);
  }
  Frame RenderOnly(int width, int height) {
    context_->Resize(width, height);
    renderer_->Render(width, height, context_->Framebuffer());
    Frame f;
    f.width = width;
    f.height = height;
    f.rgba = context_->ReadPixels();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    f.SaveIfAsked(std::string(info->test_suite_name()) + "." + info->name() + "." +
                  std::to_string(frameNumber_++));
    return f;
  }

  /// A camera at `position` looking at `target`, tagged as the main one.
  engine::Camera* AddCamera(const glm::vec3& position, const glm::vec3& target) {
    engine::GameObject* o = engine::GameObject::Create("Main Camera");
    o->SetTag("MainCamera");
    o->GetTransform()->SetPosition(position);
    const glm::vec3 forward = glm::normalize(target - position);
    o->GetTransform()->SetRotation(glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
    return o->AddComponent<engine::Camera>();
  }
  /// A mesh of `kind` at `position`, `scale`, with an unlit material of `color`.
  engine::MeshRenderer* AddMesh(engine::MeshKind kind, const glm::vec3& position,
                                const glm::vec3& scale, const engine::Color& color,
                                bool lit = false) {
    engine::GameObject* o = engine::GameObject::Create("Mesh");
    o->GetTransform()->SetPosition(position);
    o->GetTransform()->SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = kind;
    r->SetMaterial(std::make_shared<engine::Material>("Test", color, lit));
    return r;
  }

  render::OffscreenContext* context_ = nullptr;
  int frameNumber_ = 0;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<render::Renderer> renderer_;
};

/// True when `c` is close to `expected` in every channel (0..1).
inline bool Near(const glm::vec3& c, const glm::vec3& expected, float tolerance = 0.06f) {
  return glm::all(glm::lessThanEqual(glm::abs(c - expected), glm::vec3(tolerance)));
}

}  // namespace rendertest
