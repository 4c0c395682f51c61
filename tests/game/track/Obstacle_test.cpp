/*
 * Checks the height-to-level rule of an obstacle, first as a plain function and then on a box
 * parented to a raised wall.
 */
#include "game/track/Obstacle.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace stackrunner {
namespace {

TEST(Obstacle, LevelCubeIsTheTruncatedWorldHeightModuloTen) {
  struct Case {
    float y;
    int levelCube;
  };
  // The fraction is dropped before the remainder is taken, and the remainder keeps the sign: 29.2
  // becomes 29 and gives 9, -0.5 becomes 0, and -12.3 becomes -12 and gives -2.
  const Case cases[] = {{0.f, 0},   {0.99f, 0}, {1.f, 1},   {1.5f, 1},   {9.99f, 9},  {10.f, 0},
                        {13.7f, 3}, {29.2f, 9}, {-0.5f, 0}, {-1.5f, -1}, {-12.3f, -2}};
  for (const Case& c : cases) EXPECT_EQ(Obstacle::LevelCubeFor(c.y), c.levelCube) << c.y;

  engine::Engine engine;
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->GetTransform()->SetPosition({0.f, 10.f, 0.f});
  engine::GameObject* box = engine::GameObject::Create("Box", wall->GetTransform());
  box->GetTransform()->SetLocalPosition({0.f, 2.5f, 0.f});  // world height 12.5
  Obstacle* obstacle = box->AddComponent<Obstacle>();
  obstacle->UpdateLevelCube();
  EXPECT_EQ(obstacle->levelCube, 2);
}

}  // namespace
}  // namespace stackrunner
