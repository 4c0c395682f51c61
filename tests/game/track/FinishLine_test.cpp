/*
 * Checks how a finish line answers the Win event and what its destruction does to the event bus it
 * shares with other listeners. The fixture registers a counting screen listener, builds a map
 * holding the line and its inactive confetti, and steps the engine once. Tests then post Win
 * through the dispatcher extension and read the confetti's state and the counter, or destroy the
 * map or the bus and look at what is left.
 */
#include "game/track/FinishLine.h"

#include <gtest/gtest.h>

#include <any>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/ParticleSystem.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventDispatcherExtension.h"

namespace stackrunner {
namespace {

constexpr float kFrame = 0.02f;

// A map with a finish line whose confetti waits inactive, and a screen listener of Win
// registered before the map, as the gameplay screen does.
class FinishLineTest : public ::testing::Test {
 protected:
  FinishLineTest() {
    EventDispatcherExtension::RegisterListener(nullptr, EventID::Win, ScreenListener());
    map_ = engine::GameObject::Create("Map");
    engine::GameObject* line = engine::GameObject::Create("FinishLine", map_->GetTransform());
    engine::GameObject* confetti = engine::GameObject::Create("Confetti", line->GetTransform());
    confetti->SetActive(false);
    auto* effect = confetti->AddComponent<engine::ParticleSystem>();
    effect->looping = false;
    finish_ = line->AddComponent<FinishLine>();
    finish_->particleSystemEnd = effect;
    // The line registers for Win during this step, so a Win posted before it would leave the
    // confetti hidden.
    engine_.Step(kFrame);
  }
  Listener ScreenListener() {
    return [this](engine::Component*, const std::any&) { ++screenWins_; };
  }
  void PostWin() { EventDispatcherExtension::PostEvent(nullptr, EventID::Win); }
  engine::GameObject* Confetti() { return finish_->particleSystemEnd->GetGameObject(); }

  engine::Engine engine_;
  engine::GameObject* map_ = nullptr;
  FinishLine* finish_ = nullptr;
  int screenWins_ = 0;
};

TEST_F(FinishLineTest, WinShowsTheEndEffect) {
  EXPECT_FALSE(Confetti()->ActiveSelf());
  PostWin();
  EXPECT_TRUE(Confetti()->ActiveSelf());
  EXPECT_TRUE(finish_->particleSystemEnd->IsPlaying());
  EXPECT_EQ(screenWins_, 1);
}

TEST_F(FinishLineTest, DestroyingItRemovesEveryWinListenerUntilOneRegistersAgain) {
  engine::Object::Destroy(map_);
  // The destruction is carried through by this step, so Win is posted with the line already gone.
  engine_.Step(kFrame);
  PostWin();
  EXPECT_EQ(screenWins_, 0) << "the screen's listener went with the finish line's";
  // The count covers the whole bus: zero means the line's teardown cleared listeners it had not
  // registered itself.
  EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(), 0);
  EventDispatcherExtension::RegisterListener(nullptr, EventID::Win, ScreenListener());
  PostWin();
  EXPECT_EQ(screenWins_, 1);
}

TEST_F(FinishLineTest, GoingAfterOrWithTheBusMakesNoNewBus) {
  // With false the bus is gone a frame before the map; with true both go in the same step.
  for (bool sameFrame : {false, true}) {
    SCOPED_TRACE(sameFrame);
    engine::GameObject* map = engine::GameObject::Create("NextMap");
    map->AddComponent<FinishLine>();
    engine_.Step(kFrame);  // registers, so a bus is live
    engine::Object::Destroy(EventDispatcher::Instance()->GetGameObject());
    if (!sameFrame) engine_.Step(kFrame);
    engine::Object::Destroy(map);
    engine_.Step(kFrame);
    // Tearing down the line must not bring a bus back, so the world has to hold no dispatcher, not
    // even a fresh one.
    EXPECT_TRUE(engine_.GetWorld().FindObjectsOfType<EventDispatcher>().empty());
  }
}

}  // namespace
}  // namespace stackrunner
