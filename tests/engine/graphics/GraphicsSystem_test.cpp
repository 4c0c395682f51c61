// The renderer's lists: members in the order they were enabled, each once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/MeshRenderer.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;

TEST(GraphicsSystem, ListsRenderersInEnableOrderEachOnce) {
  engine::Engine e;
  engine::GraphicsSystem* g = engine::GraphicsSystem::Current();
  ASSERT_NE(g, nullptr);
  std::vector<MeshRenderer*> r;
  for (int i = 0; i < 5; ++i)
    r.push_back(GameObject::Create("piece")->AddComponent<MeshRenderer>());
  EXPECT_EQ(g->MeshRenderers(), r);
  g->Register(r[2]);  // already listed: stays where it is
  EXPECT_EQ(g->MeshRenderers(), r);
  // Disabled ones leave; enabled again, they come last.
  r[1]->SetEnabled(false);
  r[3]->GetGameObject()->SetActive(false);
  EXPECT_EQ(g->MeshRenderers(), (std::vector<MeshRenderer*>{r[0], r[2], r[4]}));
  r[3]->GetGameObject()->SetActive(true);
  r[1]->SetEnabled(true);
  EXPECT_EQ(g->MeshRenderers(), (std::vector<MeshRenderer*>{r[0], r[2], r[4], r[3], r[1]}));
  // Destroyed ones leave; a removal and a new one in the same frame keep the order.
  engine::Object::Destroy(r[0]->GetGameObject());
  e.Step(0.02f);
  r[4]->SetEnabled(false);
  MeshRenderer* late = GameObject::Create("late")->AddComponent<MeshRenderer>();
  EXPECT_EQ(g->MeshRenderers(), (std::vector<MeshRenderer*>{r[2], r[3], r[1], late}));
}

}  // namespace
