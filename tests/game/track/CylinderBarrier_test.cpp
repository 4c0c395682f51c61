#include "game/track/CylinderBarrier.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace stackrunner {
namespace {

constexpr float kFrame = 0.02f;

void Seconds(engine::Engine& engine, float seconds) {
  for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) engine.Step(kFrame);
}

// Yaw turned so far, read from the barrier's forward direction (0..360).
float Yaw(const engine::Transform& t) {
  const glm::vec3 f = t.Forward();
  const float deg = glm::degrees(std::atan2(f.x, f.z));
  return deg < 0.f ? deg + 360.f : deg;
}

TEST(CylinderBarrier, SpinsOneTurnPerDurationForEverAboutItsLocalVerticalAxis) {
  engine::Engine engine;
  engine::GameObject* barrier = engine::GameObject::Create("Barrier");
  barrier->GetTransform()->SetLocalEulerAngles({0.f, 30.f, 0.f});  // authored at a yaw of 30
  barrier->AddComponent<CylinderBarrier>()->duration = 4.f;

  struct Sample {
    float at;      // seconds since the barrier started
    float turned;  // degrees turned by then (90 per second)
  };
  const Sample samples[] = {{0.5f, 45.f}, {1.f, 90.f},  {3.f, 270.f},
                            {4.f, 360.f}, {5.f, 450.f}, {9.5f, 855.f}};
  engine.Step(kFrame);  // the start step begins the spin; its time counts from this frame
  const float started = engine::Time::TimeSinceStart();
  for (const Sample& s : samples) {
    Seconds(engine, started + s.at - engine::Time::TimeSinceStart());
    SCOPED_TRACE(s.at);
    EXPECT_NEAR(Yaw(*barrier->GetTransform()), std::fmod(30.f + s.turned, 360.f), 0.05f);
    EXPECT_NEAR(barrier->GetTransform()->Up().y, 1.f, 1e-4f) << "stays upright";
  }
  // Paused game time pauses the spin.
  const float before = Yaw(*barrier->GetTransform());
  engine::Time::SetTimeScale(0.f);
  Seconds(engine, 1.f);
  EXPECT_NEAR(Yaw(*barrier->GetTransform()), before, 1e-3f);
  engine::Time::SetTimeScale(1.f);
}

TEST(CylinderBarrier, ADurationThatIsNotPositiveIsReportedAndLeavesItStill) {
  for (float duration : {0.f, -2.f}) {
    SCOPED_TRACE(duration);
    engine::Engine engine;
    engine::LogCapture log;
    engine::GameObject* barrier = engine::GameObject::Create("Barrier");
    barrier->AddComponent<CylinderBarrier>()->duration = duration;
    Seconds(engine, 1.f);
    EXPECT_NEAR(Yaw(*barrier->GetTransform()), 0.f, 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "CylinderBarrier: [Barrier] duration"), 1);
  }
}

}  // namespace
}  // namespace stackrunner
