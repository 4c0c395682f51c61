/*
 * Drives the coin effect through its two-leg flight and checks its conversion from world to canvas
 * positions. The fixture builds the effect inactive with its coins, start and target filled in; a
 * test then activates it and steps the engine to chosen moments, reading each coin's local
 * position and whether it is still shown. The time scale is shared by all tests, so the fixture
 * restores it on the way out.
 */
#include "game/ui/CoinEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiProjection.h"

namespace stackrunner {
namespace {

using engine::GameObject;

constexpr float kFrame = 0.02f;

// An inactive effect with four coins placed around the start point and a target up right.
class CoinEffectTest : public ::testing::Test {
 protected:
  CoinEffectTest() {
    root_ = GameObject::Create("CoinEffect");
    // Staying inactive keeps the effect from starting until a test activates it, by which time its
    // start, target and coins are set.
    root_->SetActive(false);
    effect_ = root_->AddComponent<CoinEffect>();
    GameObject* start = GameObject::Create("Start", root_->GetTransform());
    start->GetTransform()->SetLocalPosition({0.f, -100.f, 0.f});
    effect_->startPos = start->GetTransform();
    GameObject* target = GameObject::Create("Target", root_->GetTransform());
    target->GetTransform()->SetLocalPosition({400.f, 800.f, 0.f});
    effect_->TargetPos = target;
    // The list is a member with an initializer, so it is already filled when the constructor body
    // runs.
    for (glm::vec3 at : placed_) {
      GameObject* coin = GameObject::Create("Coin", root_->GetTransform());
      coin->GetTransform()->SetLocalPosition(at);
      effect_->Coins.push_back(coin);
    }
  }
  ~CoinEffectTest() override { engine::Time::SetTimeScale(1.f); }

  void Seconds(float seconds) {
    // The small slack absorbs rounding in the summed time: 0.5 s should be 25 steps of 0.02, and a
    // sum just short of 0.5 would otherwise add a 26th.
    for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) engine_.Step(kFrame);
  }
  glm::vec3 At(size_t i) const { return effect_->Coins[i]->GetTransform()->LocalPosition(); }
  int Visible() const {
    int n = 0;
    for (const auto& coin : effect_->Coins) n += coin->ActiveSelf() ? 1 : 0;
    return n;
  }

  engine::Engine engine_;
  GameObject* root_ = nullptr;
  CoinEffect* effect_ = nullptr;
  std::vector<glm::vec3> placed_{
      {-80.f, 0.f, 0.f}, {80.f, 0.f, 0.f}, {0.f, 60.f, 0.f}, {0.f, -200.f, 0.f}};
};

TEST_F(CoinEffectTest, CoinsBurstToTheirPlacesThenFlyToTheTargetInRealTime) {
  engine::Time::SetTimeScale(0.f);  // the flight does not wait for game time
  root_->SetActive(true);
  engine_.Step(kFrame);  // the effect starts: every coin jumps to the start point
  for (size_t i = 0; i < placed_.size(); ++i) EXPECT_NE(At(i), placed_[i]);
  Seconds(0.5f);
  for (size_t i = 0; i < placed_.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(glm::distance(At(i), placed_[i]), 0.f, 40.f);  // at (or just leaving) its place
  }
  EXPECT_EQ(Visible(), 4);
  Seconds(0.46f);  // under 0.5 s of the second leg: none has arrived
  EXPECT_EQ(Visible(), 4);
  // Together with the 0.46 s above this makes 0.76 s of the second leg.
  Seconds(0.3f);  // past 0.7 s: all arrived and hidden
  EXPECT_EQ(Visible(), 0);
  // Coins and target share the same parent, so their local positions can be compared directly.
  for (size_t i = 0; i < placed_.size(); ++i) EXPECT_EQ(At(i), glm::vec3(400.f, 800.f, 0.f));
}

TEST_F(CoinEffectTest, TheFlightRunsOnlyOnTheFirstActivation) {
  root_->SetActive(true);
  Seconds(1.4f);
  ASSERT_EQ(Visible(), 0);
  // The first flight hid the coins; showing them by hand makes a second flight visible, as it
  // would move them off the target.
  for (const auto& coin : effect_->Coins) coin->SetActive(true);
  root_->SetActive(false);
  root_->SetActive(true);
  // A repeated flight would still be in its first leg after 0.3 s, with the coins away from the
  // target.
  Seconds(0.3f);
  EXPECT_EQ(Visible(), 4);
  EXPECT_EQ(At(0), glm::vec3(400.f, 800.f, 0.f));
}

TEST_F(CoinEffectTest, WorldToCanvasPositionProjectsThroughTheMainCamera) {
  GameObject* cam = GameObject::Create("Main Camera");
  // The tested function takes no camera, so this one is marked as the main camera.
  cam->SetTag("MainCamera");
  cam->GetTransform()->SetPosition({0.f, 0.f, -10.f});
  const engine::Camera* camera = cam->AddComponent<engine::Camera>();
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<engine::RectTransform>();
  const engine::Canvas* canvas = canvasObject->AddComponent<engine::Canvas>();
  auto* rect = canvasObject->GetComponent<engine::RectTransform>();
  engine_.Step(kFrame);
  const glm::vec3 world{1.f, 2.f, 0.f};
  // The expected value takes the same route in two explicit steps: world to screen, then screen to
  // the rectangle's local space.
  const glm::vec2 expected = engine::UiProjection::ScreenToLocal(
      *rect, glm::vec2(engine::UiProjection::WorldToScreen(*camera, world, *canvas)));
  EXPECT_EQ(CoinEffect::WorldToCanvasPosition(rect, world), expected);
  // Equality alone would also hold if both sides were zero; a positive x rules that out. A null
  // rectangle gives the zero vector.
  EXPECT_GT(CoinEffect::WorldToCanvasPosition(rect, world).x, 0.f);  // right of centre
  EXPECT_EQ(CoinEffect::WorldToCanvasPosition(nullptr, world), glm::vec2(0.f));
}

}  // namespace
}  // namespace stackrunner
