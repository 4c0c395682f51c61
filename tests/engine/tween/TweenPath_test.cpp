#include "engine/tween/TweenPath.h"

#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/tween/Tween.h"

using engine::Engine;
using engine::GameObject;
using engine::TweenPath;

namespace {

std::vector<float> Rounded(const std::vector<float>& v) {
  std::vector<float> out;
  for (float x : v) out.push_back(std::round(x * 1000.f) / 1000.f);
  return out;
}

TEST(TweenPath, SegmentLengthsGiveOneLengthPerWayPointStartingFromTheObject) {
  Engine e;
  auto* path = GameObject::Create("path")->AddComponent<TweenPath>();
  EXPECT_TRUE(path->SegmentLengths().empty());
  EXPECT_EQ(path->TotalLength(), 0.f);

  // World way-points; the first one sits on the object, so its segment is 0 long.
  path->wayPoints = {{0, 0, 0}, {0, 0, 4}, {6, 0, 4}, {6, 0, 9}};
  EXPECT_EQ(Rounded(path->SegmentLengths()), (std::vector<float>{0, 4, 6, 5}));
  EXPECT_FLOAT_EQ(path->TotalLength(), 15.f);

  // The first segment runs from the object's world position to way-point 0.
  path->GetTransform()->SetPosition({0, 3, -4});
  EXPECT_EQ(Rounded(path->SegmentLengths()), (std::vector<float>{5, 4, 6, 5}));

  // Local way-points move, turn and scale with the object; lengths stay in world units.
  GameObject* map = GameObject::Create("map");
  map->GetTransform()->SetLocalScale(glm::vec3(2.f));
  path->GetTransform()->SetParent(map->GetTransform(), false);
  path->GetTransform()->SetLocalPosition({10, 0, 0});
  path->GetTransform()->SetLocalEulerAngles({0, 90, 0});
  path->localSpace = true;
  path->wayPoints = {{0, 0, 1}, {0, 0, 3}};
  EXPECT_EQ(Rounded(path->SegmentLengths()), (std::vector<float>{2, 4}));
  std::vector<glm::vec3> world = path->WorldWayPoints();
  EXPECT_NEAR(world[1].x, 20.f + 6.f, 1e-4f);  // local +z is world +x after the yaw
}

TEST(TweenPath, MovePathRunsThroughTheWayPointsAtConstantSpeed) {
  Engine e;
  GameObject* runner = GameObject::Create("runner");
  auto* path = runner->AddComponent<TweenPath>();
  path->wayPoints = {{0, 0, 4}, {6, 0, 4}, {6, 0, 9}};
  int done = 0;
  engine::Tween::MovePath(runner->GetTransform(), *path, 15.f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([&done] { ++done; });
  auto at = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.05f)); ++i) e.Step(0.05f);
    return runner->GetTransform()->Position();
  };
  glm::vec3 p = at(2.f);
  EXPECT_NEAR(p.z, 2.f, 1e-3f);
  p = at(5.f);  // 7 s: 3 units into the 6 long second segment
  EXPECT_NEAR(p.x, 3.f, 1e-3f);
  EXPECT_NEAR(p.z, 4.f, 1e-3f);
  p = at(8.f);
  EXPECT_EQ(p, glm::vec3(6, 0, 9));
  EXPECT_EQ(done, 1);
}

}  // namespace
