// An object queued for destruction stays live until the frame's destruction phase, so code
// that runs on it meanwhile (a delayed action that comes due, an update) may start a routine
// on it: the start is accepted without a warning, runs to its first wait, and the routine is
// stopped without resuming when the object goes. (The soak found the runner's camera routine
// refused with a warning after a retry pressed within 0.1 s of adding a cube.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/time/Routine.h"

namespace reliability {
namespace {

class Host : public engine::Component {
 public:
  std::vector<std::string> journal;
  engine::Routine Ticks() {
    for (int i = 0;; ++i) {
      journal.push_back("tick" + std::to_string(i));
      co_await engine::NextFrame();
    }
  }
};

TEST(DoomedHost, ARoutineStartedOnAnObjectQueuedForDestructionRunsToItsFirstWaitThenStops) {
  engine::Engine engine;
  engine::LogCapture log;
  engine::GameObject* object = engine::GameObject::Create("doomed");
  Host* host = object->AddComponent<Host>();
  engine.Step(0.02f);
  engine::Object::Destroy(object);
  ASSERT_TRUE(host->IsDestroying());
  EXPECT_TRUE(host->StartRoutine(host->Ticks(), "ticks"));
  EXPECT_EQ(host->journal, std::vector<std::string>{"tick0"});
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  engine::Ref<Host> ref(host);
  engine.Step(0.02f);
  EXPECT_FALSE(ref.IsLive());
  engine.Step(0.02f);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(DoomedHost, StartingOnAnInactiveObjectIsStillRefusedWithAWarning) {
  engine::Engine engine;
  engine::LogCapture log;
  engine::GameObject* object = engine::GameObject::Create("asleep");
  Host* host = object->AddComponent<Host>();
  object->SetActive(false);
  EXPECT_FALSE(host->StartRoutine(host->Ticks(), "ticks"));
  EXPECT_TRUE(host->journal.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "cannot start routine 'ticks'"), 1);
}

}  // namespace
}  // namespace reliability
