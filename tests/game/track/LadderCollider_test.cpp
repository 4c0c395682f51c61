/*
 * Instantiates the Ladder prefab from the test fixtures and checks that sampled steps carry the
 * tag, component and multiplier written in content. The content root and the component registry
 * have to be set up before the prefab is loaded.
 */
#include "game/track/LadderCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "game/GameComponents.h"

namespace stackrunner {
namespace {

TEST(LadderCollider, StepsCarryTheirMultiplierFromContent) {
  engine::Resources::SetContentRoot(STACKRUNNER_FIXTURES_DIR "/track");
  RegisterGameComponents(engine::ComponentRegistry::Global());
  engine::Engine engine;
  // Capturing starts before the load, so errors raised while the prefab is built are counted.
  engine::LogCapture log;
  engine::GameObject* ladder = engine::Resources::Instantiate("Ladder");
  ASSERT_NE(ladder, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  struct Step {
    const char* name;
    int ladderNumber;
  };
  for (const Step& s : {Step{"Step1", 1}, Step{"Step7", 7}, Step{"Step20", 20}}) {
    SCOPED_TRACE(s.name);
    engine::GameObject* step = ladder->GetTransform()->Find(s.name)->GetGameObject();
    EXPECT_EQ(step->Tag(), "LadderCollider");
    ASSERT_NE(step->GetComponent<LadderCollider>(), nullptr);
    EXPECT_EQ(step->GetComponent<LadderCollider>()->ladderNumber, s.ladderNumber);
  }
  // The content root is static and outlives this test, so it goes back to the shipped content for
  // the tests that follow.
  engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR);
}

}  // namespace
}  // namespace stackrunner
