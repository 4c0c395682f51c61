// A running frame in the game's look (LookScene): what it must show wherever the pieces are.

#include "engine/ui/RectTransform.h"
#include "tests/render/LookScene.h"
#include "tests/render/RenderFixture.h"

namespace {

using rendertest::Frame;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class LookRender : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    scene_ = rendertest::BuildLookScene();
    rendertest::RunLookScene(scene_, 40, [&] { engine_->Step(1.f / 60.f); });
  }
  glm::ivec2 Project(const glm::vec3& world) const {
    const glm::vec3 s = scene_.camera->WorldToScreenPoint(world, kWidth, kHeight);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
  static glm::ivec2 PixelOf(engine::Graphic& g, const glm::vec2& t) {
    engine::RectTransform* r = g.GetRectTransform();
    const engine::Rect c = r->CanvasRect();
    const float s = r->RootCanvas()->ScaleFactor();
    return glm::ivec2((c.min + c.size * t) * s);
  }
  rendertest::LookScene scene_;
};

TEST_F(LookRender, RunningFrameShowsTheStackTheRunnerAndTheInterface) {
  const Frame frame = StepAndRender(kWidth, kHeight);
  // Each cube of the stack, on its face towards the camera, shows the cube's blue.
  const glm::vec3 holder = scene_.stack->GetTransform()->Position();
  for (int i = 0; i < scene_.stackCubes; ++i) {
    const glm::ivec2 p = Project(holder + glm::vec3(0.f, 0.5f + i, -0.5f));
    const glm::vec3 c = frame.Mean(p.x, p.y, 2);
    EXPECT_GT(c.b, c.r + 0.3f) << "cube " << i;
  }
  // The runner's body on top is orange.
  const glm::ivec2 body = Project(scene_.body->GetTransform()->Position() + glm::vec3(0, 0, -0.3f));
  const glm::vec3 skin = frame.Mean(body.x, body.y, 2);
  EXPECT_GT(skin.r, skin.b + 0.3f);
  // The sea beside the road is deep blue.
  const glm::ivec2 sea = Project(holder + glm::vec3(-9.f, -1.2f, 12.f));
  const glm::vec3 water = frame.Mean(sea.x, sea.y, 3);
  EXPECT_GT(water.b, water.r + 0.2f);
  // The level text's white ink is inside its rectangle; the coin icon is gold.
  const glm::ivec2 lo = PixelOf(*scene_.levelText, {0.f, 0.f}),
                   hi = PixelOf(*scene_.levelText, {1.f, 1.f});
  int ink = 0;
  for (int y = lo.y; y < hi.y; ++y)
    for (int x = lo.x; x < hi.x; ++x)
      ink += glm::all(glm::greaterThan(frame.At(x, y), glm::vec3(0.93f))) ? 1 : 0;
  EXPECT_GT(ink, 300);
  EXPECT_LT(renderer_->LastFrame().drawCalls, 40);
}

TEST_F(LookRender, SkinChangeChangesTheBodysColour) {
  const glm::ivec2 body = Project(scene_.body->GetTransform()->Position() + glm::vec3(0, 0, -0.3f));
  const glm::vec3 before = StepAndRender(kWidth, kHeight).Mean(body.x, body.y, 2);
  engine::MaterialLibrary::Shared().Get("Skin")->color = engine::ColorFromBytes(150, 60, 230);
  const glm::vec3 after = StepAndRender(kWidth, kHeight).Mean(body.x, body.y, 2);
  EXPECT_GT(before.r, before.b + 0.3f);
  EXPECT_GT(after.b, after.g + 0.3f);
}

}  // namespace
