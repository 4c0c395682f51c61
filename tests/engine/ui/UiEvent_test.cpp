/*
 * Checks that an event copes with listeners that come and go, both while it is being invoked and
 * when their owner is destroyed.
 */
#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {
namespace {

TEST(UiEvent, ListenersMayChangeTheListWhileItRuns) {
  UiEvent<int> event;
  std::vector<std::string> heard;
  int selfId = 0;
  // The id is known only once AddListener returns, so it is captured by reference. The lambda
  // still uses its captures after removing itself, so Invoke must keep it alive until it returns.
  selfId = event.AddListener([&](int v) {
    heard.push_back("once " + std::to_string(v));
    event.RemoveListener(selfId);  // removes itself while running
    event.AddListener([&](int w) { heard.push_back("late " + std::to_string(w)); });
  });
  event.AddListener([&](int v) { heard.push_back("always " + std::to_string(v)); });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"once 1", "always 1", "always 2", "late 2"}));

  event.AddListener([&](int) { event.RemoveAllListeners(); });
  event.Invoke(3);
  EXPECT_EQ(event.ListenerCount(), 0);
}

// An empty component that serves only as an owner to destroy.
class Listener : public Component {};

TEST(UiEvent, SkipsListenersWhoseOwnerIsGone) {
  Engine engine;
  GameObject* panel = GameObject::Create("Panel");
  Listener* owner = panel->AddComponent<Listener>();
  UiEvent<> click;
  int calls = 0;
  click.AddListener(owner, [&calls] { ++calls; });
  click.Invoke();
  Object::Destroy(panel);
  // The step lets the destruction take effect before the second click.
  engine.Step(0.02f);
  click.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(click.ListenerCount(), 0);
}

}  // namespace
}  // namespace engine
