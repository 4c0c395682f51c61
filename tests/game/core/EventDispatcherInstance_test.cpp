// The bus instance: found or created on first use, one per world, gone with its scene.
#include "game/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <any>

#include "engine/Engine.h"
#include "game/core/EventDispatcherExtension.h"

namespace stackrunner {
namespace {

using engine::Engine;
using engine::GameObject;

// Objects of the world named `name`, active or not.
int CountNamed(const std::string& name) {
  int n = 0;
  for (auto* d : Engine::Get().GetWorld().FindObjectsOfType<EventDispatcher>(true))
    if (d->GetGameObject()->Name() == name) ++n;
  return n;
}

TEST(EventDispatcherInstance, FirstUseCreatesOneBusObjectNamedAfterTheType) {
  Engine engine;
  EXPECT_FALSE(EventDispatcher::HasInstance());
  EventDispatcher* bus = EventDispatcher::Instance();
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->GetGameObject()->Name(), "EventDispatcher");
  EXPECT_EQ(EventDispatcher::Instance(), bus);
  engine.Step(0.02f);
  EXPECT_EQ(EventDispatcher::Instance(), bus);
  EXPECT_EQ(CountNamed("EventDispatcher"), 1);
}

TEST(EventDispatcherInstance, LookupTakesABusAlreadyInTheScene) {
  Engine engine;
  auto* placed = GameObject::Create("Systems")->AddComponent<EventDispatcher>();
  EXPECT_EQ(EventDispatcher::Instance(), placed);
  EXPECT_EQ(CountNamed("EventDispatcher"), 0);
}

TEST(EventDispatcherInstance, LookupDuringATemplateBuildFindsTheBusBeingBuilt) {
  Engine engine;
  EventDispatcher* building = nullptr;
  {
    // Inside a batch the bus's creation hook has not run yet: the lookup must find it in
    // the world instead of making a second one.
    engine::World::AwakeBatch batch(engine.GetWorld());
    building = GameObject::Create("Map")->AddComponent<EventDispatcher>();
    EXPECT_EQ(EventDispatcher::Instance(), building);
  }
  engine.Step(0.02f);
  EXPECT_EQ(EventDispatcher::Instance(), building);
  EXPECT_FALSE(building->IsDestroying());
  EXPECT_EQ(engine.GetWorld().FindObjectsOfType<EventDispatcher>().size(), 1u);
}

TEST(EventDispatcherInstance, SecondBusDestroysItsOwnObjectAndTheFirstStays) {
  Engine engine;
  EventDispatcher* first = EventDispatcher::Instance();
  first->RegisterListener(EventID::Win, [](engine::Component*, const std::any&) {});
  GameObject* other = GameObject::Create("Other");
  engine::Ref<GameObject> otherRef(other);
  other->AddComponent<EventDispatcher>();
  engine.Step(0.02f);
  EXPECT_FALSE(otherRef.IsLive());  // the whole object, not only the component
  EXPECT_EQ(EventDispatcher::Instance(), first);
  EXPECT_EQ(first->ListenerCount(), 1);
}

TEST(EventDispatcherInstance, SceneChangeGivesANewEmptyBusOnDemand) {
  Engine engine;
  engine.Scenes().SetLoader([](const std::string&) { return true; });  // an empty scene
  int calls = 0;
  EventDispatcherExtension::RegisterListener(nullptr, EventID::Win,
                                             [&](engine::Component*, const std::any&) { ++calls; });
  engine::Ref<EventDispatcher> oldBus(EventDispatcher::Instance());
  engine.Scenes().LoadScene("GamePlay");
  engine.Step(0.02f);
  EXPECT_FALSE(oldBus.IsLive());
  EXPECT_FALSE(EventDispatcher::HasInstance());

  EventDispatcherExtension::PostEvent(nullptr, EventID::Win);
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(EventDispatcher::HasInstance());
  EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(), 0);
}

}  // namespace
}  // namespace stackrunner
