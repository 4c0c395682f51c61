/*
 * Checks that a delayed action runs once after its delay, counted in scaled or in real time, and
 * is dropped when its host is destroyed or switched off first. Each case builds its own Engine,
 * then a host, and moves time only through Advance.
 */
#include "game/core/Extension.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace stackrunner {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::Time;

class Host : public engine::Component {};

Host* MakeHost() {
  return GameObject::Create("host")->AddComponent<Host>();
}

// Steps `seconds` of real time in frames of 0.02 s.
void Advance(Engine& engine, float seconds) {
  // Adding 0.5 rounds to the nearest frame count; the float quotient may land just under a whole
  // number, and the bare cast would then lose a frame. 1.9 s gives 95 frames.
  for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine.Step(0.02f);
}

TEST(Extension, DelayFollowsScaledOrRealTimeWhileTheTimeScaleIsZero) {
  struct Case {
    bool unscaleTime;
    int runsAfterThreeRealSecondsPaused;
    int runsAfterTwoMoreSecondsAtScaleOne;
  };
  for (const Case& c : {Case{false, 0, 1}, Case{true, 1, 1}}) {
    SCOPED_TRACE(c.unscaleTime ? "unscaled" : "scaled");
    Engine engine;
    Host* host = MakeHost();
    int runs = 0;
    Time::SetTimeScale(0.f);
    Extension::StartDelayAction(host, 2.f, c.unscaleTime, [&] { ++runs; });
    Advance(engine, 1.9f);
    EXPECT_EQ(runs, 0);
    Advance(engine, 1.1f);
    // 3.0 real seconds have passed the 2 s delay, but at scale 0 the scaled delay has not
    // advanced.
    EXPECT_EQ(runs, c.runsAfterThreeRealSecondsPaused);
    Time::SetTimeScale(1.f);
    Advance(engine, 1.9f);
    EXPECT_EQ(runs, c.unscaleTime ? 1 : 0);
    Advance(engine, 0.2f);
    EXPECT_EQ(runs, c.runsAfterTwoMoreSecondsAtScaleOne);
    Advance(engine, 3.f);
    EXPECT_EQ(runs, c.runsAfterTwoMoreSecondsAtScaleOne);  // once only
  }
}

TEST(Extension, DelayIsDroppedWhenItsHostGoesFirst) {
  enum class Loss { DestroyObject, DestroyComponent, Deactivate };
  for (Loss loss : {Loss::DestroyObject, Loss::DestroyComponent, Loss::Deactivate}) {
    SCOPED_TRACE(static_cast<int>(loss));
    Engine engine;
    Host* host = MakeHost();
    GameObject* object = host->GetGameObject();
    int runs = 0;
    Extension::StartDelayAction(host, 0.5f, false, [&] { ++runs; });
    // Both kinds of delay share one counter, so either of them firing fails the case.
    Extension::StartDelayAction(host, 0.5f, true, [&] { ++runs; });
    Advance(engine, 0.2f);
    if (loss == Loss::DestroyObject) engine::Object::Destroy(object);
    if (loss == Loss::DestroyComponent) engine::Object::Destroy(host);
    if (loss == Loss::Deactivate) object->SetActive(false);
    // Only 0.4 s have passed by now, so neither 0.5 s delay was due while the object was inactive.
    Advance(engine, 0.2f);
    if (loss == Loss::Deactivate) object->SetActive(true);  // coming back does not revive it
    Advance(engine, 1.f);
    EXPECT_EQ(runs, 0);
  }
}

}  // namespace
}  // namespace stackrunner
