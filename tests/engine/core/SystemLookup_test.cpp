// Engine::GetSystem: the first system of a type, also when it was asked for before it came.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

class CountingSystem : public engine::System {};
class OtherSystem : public engine::System {};

TEST(Engine, GetSystemFindsASystemAddedAfterAnEarlierLookup) {
  engine::Engine e;
  EXPECT_NE(e.GetSystem<engine::PhysicsWorld>(), nullptr);
  EXPECT_EQ(e.GetSystem<CountingSystem>(), nullptr);
  auto* first = e.AddSystem(std::make_unique<CountingSystem>());
  EXPECT_EQ(e.GetSystem<CountingSystem>(), first);
  e.AddSystem(std::make_unique<CountingSystem>());
  EXPECT_EQ(e.GetSystem<CountingSystem>(), first) << "the first of its type";
  EXPECT_EQ(e.GetSystem<OtherSystem>(), nullptr);
  EXPECT_EQ(e.GetSystem<engine::PhysicsWorld>(), engine::PhysicsWorld::Current());
}

}  // namespace
