// The game itself, drawn: the home screen's level number and coin counter where their
// layout puts them, the runner and its cubes in the middle of a running frame, the win
// panel over the run, a skin change changing the body's colour, and the low quality preset
// drawing the world at its lower scale. What a frame shows is found by drawing it twice,
// with and without the thing in question: the pixels that change are where it is drawn.

#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/runner/PlayerMoverment.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "game/services/ScriptedRewardedVideo.h"
#include "game/services/SocialEventService.h"
#include "game/ui/panels/PanelWin.h"
#include "render/QualityPreset.h"
#include "tests/render/RenderFixture.h"

namespace {

using rendertest::Frame;

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr float kDt = 1.f / 60.f;

class GameFrames : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    engine::Settings::Load();
    engine::Platform::ApplySettings();
    engine::Platform::SetQualityLevel(0);
    stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());
    prefs_ = std::make_unique<engine::PrefStore>(std::make_unique<engine::MemoryPrefsBackend>());
    engine::PrefStore::SetCurrent(prefs_.get());
    stackrunner::AdsManager::SetProvider(std::make_shared<stackrunner::ScriptedRewardedVideo>());
    stackrunner::AnalyticsService::SetSink(std::make_shared<stackrunner::MemoryAnalyticsSink>());
    stackrunner::SocialEventService::SetSink(std::make_shared<stackrunner::MemoryAnalyticsSink>());
    engine::UiSystem::Current()->SetScreenSize({kWidth, kHeight});
    engine_->Scenes().LoadScene("Loading");
    for (int f = 0; f < 3000 && !Booted(); ++f) engine_->Step(kDt);
    ASSERT_TRUE(Booted()) << "the game did not reach its gameplay scene with a map";
    Steps(30);
  }
  void TearDown() override {
    engine_.reset();
    engine::PrefStore::SetCurrent(nullptr);
    prefs_.reset();
    stackrunner::AdsManager::SetProvider(nullptr);
    RenderFixture::TearDown();
  }

  bool Booted() const {
    const stackrunner::GamePlayController* c = stackrunner::GamePlayController::instance.Get();
    return engine_->Scenes().ActiveSceneName() == "GamePlay" && c != nullptr &&
           c->currentMapManager.IsLive();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kDt);
  }
  engine::GameObject* Find(const std::string& path) const {
    const size_t slash = path.find('/');
    for (engine::Transform* t : engine_->GetWorld().Roots()) {
      if (t->GetGameObject()->Name() != path.substr(0, slash)) continue;
      if (slash == std::string::npos) return t->GetGameObject();
      if (engine::Transform* found = t->Find(path.substr(slash + 1))) return found->GetGameObject();
    }
    return nullptr;
  }
  stackrunner::PlayerMoverment* Runner() const {
    return engine_->GetWorld().FindObjectOfType<stackrunner::PlayerMoverment>();
  }
  /// Hides the interface (its texts lie over the runner on the home screen).
  void HideInterface() {
    if (engine::GameObject* canvas = Find("Canvas")) canvas->SetActive(false);
    engine::UiSystem::Current()->Refresh();
  }
  /// Starts the run the way a drag does: the steering axis moves for a few frames.
  void StartRun() {
    engine::Input::SetAxisOverride("Horizontal", 0.2f);
    Steps(3);
    engine::Input::ClearAxisOverride("Horizontal");
  }
  glm::ivec2 Project(const glm::vec3& world) const {
    const glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(world, kWidth, kHeight);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
  /// Pixels (bottom-left origin) of a widget's rectangle: min x, min y, max x, max y.
  static glm::vec4 PixelRect(engine::GameObject& widget) {
    auto* r = widget.GetComponent<engine::RectTransform>();
    const engine::Rect c = r->CanvasRect();
    const float s = r->RootCanvas()->ScaleFactor();
    return {c.min.x * s, c.min.y * s, c.Max().x * s, c.Max().y * s};
  }
  static bool Differs(const Frame& a, const Frame& b, int x, int y) {
    const glm::vec3 d = glm::abs(a.At(x, y) - b.At(x, y));
    return d.r + d.g + d.b > 0.15f;
  }
  /// Changed pixels inside `rect` (grown by `margin`) and outside it.
  static glm::ivec2 Changes(const Frame& a, const Frame& b, const glm::vec4& rect, float margin) {
    glm::ivec2 inOut(0);
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        if (!Differs(a, b, x, y)) continue;
        const bool inside = x >= rect.x - margin && x <= rect.z + margin && y >= rect.y - margin &&
                            y <= rect.w + margin;
        ++(inside ? inOut.x : inOut.y);
      }
    return inOut;
  }

  std::unique_ptr<engine::PrefStore> prefs_;
};

TEST_F(GameFrames, HomeScreenShowsTheLevelAndTheCoinsWhereTheLayoutPutsThem) {
  for (const char* path : {"Canvas/UIBeforePlay/LevelTitle/TxtLevel", "Canvas/Coins/TxtCoins"}) {
    engine::GameObject* widget = Find(path);
    ASSERT_NE(widget, nullptr) << path;
    auto* text = widget->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr) << path;
    EXPECT_FALSE(text->text.empty()) << path;
    const Frame shown = RenderOnly(kWidth, kHeight);
    text->SetEnabled(false);
    const Frame hidden = RenderOnly(kWidth, kHeight);
    text->SetEnabled(true);
    const glm::ivec2 changes = Changes(shown, hidden, PixelRect(*widget), 3.f);
    EXPECT_GT(changes.x, 15) << path << " is drawn inside its rectangle";
    EXPECT_EQ(changes.y, 0) << path << " draws nothing elsewhere";
  }
}

TEST_F(GameFrames, RunningFrameShowsTheRunnerAndItsCubesInTheMiddle) {
  StartRun();
  Steps(90);
  stackrunner::PlayerMoverment* runner = Runner();
  ASSERT_NE(runner, nullptr);
  ASSERT_FALSE(runner->cubeList.empty());
  engine::Platform::SetQualityLevel(0);  // over the one the boot picked from the device
  const Frame frame = StepAndRender(kWidth, kHeight);
  EXPECT_LT(renderer_->LastFrame().drawCalls, 40) << "a whole level at the best preset";
  // Hide the stack and the body: the frame changes where each of them is projected, and
  // those places are in the middle of the screen.
  std::vector<engine::MeshRenderer*> hidden;
  std::vector<glm::vec3> places;
  for (const auto& cube : runner->cubeList) {
    if (!cube.IsLive()) continue;
    places.push_back(cube->GetTransform()->Position());
    for (auto* r : cube->GetComponentsInChildren<engine::MeshRenderer>()) hidden.push_back(r);
  }
  if (runner->human.IsLive()) {
    places.push_back(runner->human->GetTransform()->Position());
    hidden.push_back(runner->human->GetComponent<engine::MeshRenderer>());
  }
  for (engine::MeshRenderer* r : hidden)
    if (r != nullptr) r->SetEnabled(false);
  const Frame without = RenderOnly(kWidth, kHeight);
  for (const glm::vec3& place : places) {
    const glm::ivec2 p = Project(place);
    EXPECT_GT(p.x, kWidth / 4);
    EXPECT_LT(p.x, kWidth * 3 / 4);
    EXPECT_GT(p.y, kHeight / 6);
    EXPECT_LT(p.y, kHeight * 5 / 6);
    EXPECT_TRUE(Differs(frame, without, p.x, p.y)) << "nothing drawn at " << p.x << "," << p.y;
  }
}

TEST_F(GameFrames, WinPanelIsDrawnOverTheRun) {
  StartRun();
  Steps(30);
  ASSERT_NE(Runner(), nullptr);
  Runner()->End();
  stackrunner::PanelWin* panel = nullptr;
  for (int f = 0; f < 600 && panel == nullptr; ++f) {
    engine_->Step(kDt);
    panel = engine_->GetWorld().FindObjectOfType<stackrunner::PanelWin>();
  }
  ASSERT_NE(panel, nullptr) << "no win panel after the run was won";
  Steps(120);  // its entrance is over
  const Frame withPanel = RenderOnly(kWidth, kHeight);
  panel->GetGameObject()->SetActive(false);
  engine::UiSystem::Current()->Refresh();
  const Frame run = RenderOnly(kWidth, kHeight);
  // Most of the screen changes: the panel's backdrop dims the run and its card covers the
  // middle.
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) changed += Differs(withPanel, run, x, y) ? 1 : 0;
  EXPECT_GT(changed, kWidth * kHeight / 2);
  EXPECT_TRUE(Differs(withPanel, run, kWidth / 2, kHeight / 2));
}

TEST_F(GameFrames, SkinChangeChangesTheBodysColour) {
  stackrunner::PlayerMoverment* runner = Runner();
  ASSERT_NE(runner, nullptr);
  ASSERT_TRUE(runner->human.IsLive());
  HideInterface();
  const glm::ivec2 body = Project(runner->human->GetTransform()->Position());
  const glm::vec3 before = StepAndRender(kWidth, kHeight).Mean(body.x, body.y, 1);
  runner->SetSkinCube(3);  // purple
  const glm::vec3 after = StepAndRender(kWidth, kHeight).Mean(body.x, body.y, 1);
  const glm::vec3 d = glm::abs(after - before);
  EXPECT_GT(d.r + d.g + d.b, 0.3f);
  EXPECT_GT(after.b, after.g + 0.1f);
}

TEST_F(GameFrames, LowQualityPresetDrawsTheWorldAtItsLowerScale) {
  HideInterface();
  engine::Platform::SetQualityLevel(6);
  const Frame low = StepAndRender(kWidth, kHeight);
  const render::FrameStats& stats = renderer_->LastFrame();
  const render::QualityPreset preset = render::QualityPresetFor(6);
  EXPECT_EQ(stats.sceneWidth, static_cast<int>(kWidth * preset.renderScale));
  EXPECT_EQ(stats.sceneHeight, static_cast<int>(kHeight * preset.renderScale));
  EXPECT_EQ(stats.samples, 0);
  EXPECT_LT(stats.drawCalls, 40);
  // The runner is still where the camera puts it.
  stackrunner::PlayerMoverment* runner = Runner();
  ASSERT_NE(runner, nullptr);
  const glm::ivec2 body = Project(runner->human->GetTransform()->Position());
  runner->human->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  const Frame without = RenderOnly(kWidth, kHeight);
  EXPECT_TRUE(Differs(low, without, body.x, body.y));
}

}  // namespace
