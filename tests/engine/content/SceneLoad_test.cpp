// Scenes load through the engine's scene manager from Scenes/NAME.json: roots in file order,
// references across roots, templates placed in the scene.
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Log.h"

using content_test::ContentTest;
using content_test::Spinner;
using engine::GameObject;

namespace {

using SceneLoad = ContentTest;

TEST_F(SceneLoad, LoadSceneBuildsTheFileOnTheNextStep) {
  GameObject::Create("old");
  engine::LogCapture log;
  engine_.Scenes().LoadScene("Loading");
  engine_.Step(0.016f);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(GameObject::Find("old"), nullptr);
  const auto& roots = engine_.GetWorld().Roots();
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->GetGameObject()->Name(), "Main Camera");
  EXPECT_EQ(roots[1]->GetGameObject()->Name(), "Root");
  EXPECT_EQ(roots[2]->GetGameObject()->Name(), "Robot");

  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.f);
  EXPECT_EQ(camera->GetTransform()->Position(), glm::vec3(0, 5, -10));

  auto* spinner = roots[1]->GetGameObject()->GetComponent<Spinner>();
  EXPECT_EQ(spinner->target.Get(), roots[0]);  // a scene path starts with a root's name
  EXPECT_EQ(spinner->flags[0].Get(), roots[2]->Find("Arm")->GetGameObject());
}

TEST_F(SceneLoad, AMissingSceneIsNamedAndLeavesTheWorldEmpty) {
  engine::LogCapture log;
  engine_.Scenes().LoadScene("Nowhere");
  engine_.Step(0.016f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Content: [Scenes/Nowhere.json] no such file"), 1);
  EXPECT_EQ(engine_.GetWorld().ObjectCount(), 0u);
}

}  // namespace
