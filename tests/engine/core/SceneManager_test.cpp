/*
 * Checks when a scene change takes place and what it leaves in the world. A request only records
 * what to load; a later Engine::Step removes the old objects and calls the loader given to
 * SetLoader, which builds the new ones. Tests watch this through the names the loader collects and
 * the objects still live.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/Log.h"

using engine::Engine;
using engine::GameObject;
using engine::Ref;

namespace {

// Installs a loader that builds a scene with one object named after the scene.
void UseNamingLoader(Engine& e, std::vector<std::string>& loaded) {
  // Holds loaded by reference, so the vector must outlive every step that can load a scene.
  e.Scenes().SetLoader([&loaded](const std::string& name) {
    loaded.push_back(name);
    GameObject::Create(name + "-root");
    return true;
  });
}

TEST(SceneManager, LoadTakesEffectNextFrameAndKeepsPersistentObjects) {
  Engine e;
  std::vector<std::string> loaded;
  UseNamingLoader(e, loaded);
  Ref<GameObject> keeper(GameObject::Create("keeper"));
  GameObject* keeperChild = GameObject::Create("child", keeper->GetTransform());
  engine::Object::DontDestroyOnLoad(keeperChild);  // marks the whole hierarchy's root
  Ref<GameObject> doomed(GameObject::Create("doomed"));

  e.Scenes().LoadScene("GamePlay");
  EXPECT_TRUE(doomed.IsLive());
  EXPECT_TRUE(loaded.empty());
  e.Step(0.016f);
  EXPECT_EQ(loaded, (std::vector<std::string>{"GamePlay"}));
  EXPECT_FALSE(doomed.IsLive());
  EXPECT_TRUE(keeper.IsLive());
  EXPECT_NE(GameObject::Find("GamePlay-root"), nullptr);
  EXPECT_EQ(e.Scenes().ActiveSceneName(), "GamePlay");
}

TEST(SceneManager, AsyncLoadReportsProgressThenIsDone) {
  Engine e;
  std::vector<std::string> loaded;
  UseNamingLoader(e, loaded);
  auto op = e.Scenes().LoadSceneAsync("GamePlay");
  float last = -1.f;
  int frames = 0;
  // The limit of 100 ends the test with a failure if the load never finishes.
  while (!op->isDone && frames < 100) {
    EXPECT_GE(op->progress, last);
    last = op->progress;
    e.Step(0.016f);
    ++frames;
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_GT(frames, 1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"GamePlay"}));
}

TEST(SceneManager, FailedLoadIsLoggedAndLeavesAnEmptyScene) {
  Engine e;
  e.Scenes().SetLoader([](const std::string&) { return false; });
  GameObject::Create("old");
  engine::LogCapture log;
  e.Scenes().LoadScene("Missing");
  e.Step(0.016f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "'Missing'"), 1);
  // The old object goes even though the loader returned false, so a failed load does not fall back
  // to the previous scene.
  EXPECT_EQ(e.GetWorld().ObjectCount(), 0u);
}

}  // namespace
