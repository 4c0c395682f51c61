#include "engine/graphics/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/graphics/GraphicsSystem.h"

namespace engine {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so ages compare exactly

// Moves its object along +z by `step` world units per frame, in Update or in LateUpdate.
class Mover : public Component {
 public:
  float step = 1.f;
  bool late = false;
  void Update() override {
    if (!late) Move();
  }
  void LateUpdate() override {
    if (late) Move();
  }

 private:
  void Move() { GetTransform()->Translate({0.f, 0.f, step}); }
};

class TrailRendererTest : public ::testing::Test {
 protected:
  TrailRendererTest() {
    runner_ = GameObject::Create("runner");
    mover_ = runner_->AddComponent<Mover>();
    trail_ = runner_->AddComponent<TrailRenderer>();
    trail_->time = 0.5f;
    trail_->minVertexDistance = 0.1f;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kFrame);
  }
  float Z(int index) const { return trail_->GetPoint(index).position.z; }

  Engine engine_;
  GameObject* runner_;
  Mover* mover_;
  TrailRenderer* trail_;
};

TEST_F(TrailRendererTest, RecordsPositionsNewestFirstAndAgesThemOut) {
  Frames(10);
  // A point lives `time` (0.5 s = 4 frames) seconds: the newest and four older ones.
  ASSERT_EQ(trail_->PointCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Z(i), 10.f - i) << "point " << i;
  EXPECT_FLOAT_EQ(trail_->NormalizedAge(0), 0.f);
  EXPECT_FLOAT_EQ(trail_->NormalizedAge(2), 0.5f);
  EXPECT_FLOAT_EQ(trail_->NormalizedAge(4), 1.f);

  // Standing still, the trail shrinks back to the object.
  mover_->step = 0.f;
  Frames(8);
  ASSERT_EQ(trail_->PointCount(), 1);
  EXPECT_FLOAT_EQ(Z(0), 10.f);
}

TEST_F(TrailRendererTest, HeadFollowsTheObjectBetweenRecordedPoints) {
  mover_->step = 0.04f;  // below minVertexDistance: only some frames record a point
  Frames(4);
  // Recorded at 0.04 (first) and 0.16 (0.12 from it); the head is at 0.16 too.
  ASSERT_EQ(trail_->PointCount(), 2);
  EXPECT_FLOAT_EQ(Z(0), 0.16f);
  EXPECT_FLOAT_EQ(Z(1), 0.04f);
  Frames(1);
  ASSERT_EQ(trail_->PointCount(), 3);
  EXPECT_FLOAT_EQ(Z(0), 0.2f) << "the head reaches the object";
  EXPECT_FLOAT_EQ(Z(1), 0.16f);
}

TEST_F(TrailRendererTest, SeesMovesMadeInLateUpdateOfTheSameFrame) {
  mover_->late = true;
  Frames(3);
  EXPECT_FLOAT_EQ(Z(0), 3.f);
}

TEST_F(TrailRendererTest, FullRingDropsTheOldestPoint) {
  trail_->time = 100.f;
  trail_->SetCapacity(4);
  Frames(9);
  ASSERT_EQ(trail_->PointCount(), 4);
  EXPECT_FLOAT_EQ(Z(0), 9.f);
  EXPECT_FLOAT_EQ(Z(3), 6.f);
  trail_->SetCapacity(2);  // keeps the newest
  ASSERT_EQ(trail_->PointCount(), 2);
  EXPECT_FLOAT_EQ(Z(1), 8.f);
}

TEST_F(TrailRendererTest, FrozenWhilePausedAndDiesAwayWhenNotEmitting) {
  Frames(6);
  Time::SetTimeScale(0.f);
  mover_->step = 0.f;
  Frames(20);
  EXPECT_EQ(trail_->PointCount(), 5) << "paused time ages nothing";
  Time::SetTimeScale(1.f);
  trail_->emitting = false;
  Frames(5);
  EXPECT_EQ(trail_->PointCount(), 0);
}

TEST_F(TrailRendererTest, ReactivatingStartsAFreshTrailWithoutAStreak) {
  Frames(6);
  runner_->SetActive(false);
  EXPECT_TRUE(GraphicsSystem::Current()->Trails().empty());
  runner_->GetTransform()->SetPosition({0.f, 0.f, -50.f});
  runner_->SetActive(true);
  mover_->step = 0.f;
  Frames(1);
  ASSERT_EQ(trail_->PointCount(), 1);
  EXPECT_FLOAT_EQ(Z(0), -50.f);
}

TEST(TrailRenderer, WidthRunsFromStartToEnd) {
  Engine e;
  auto* trail = GameObject::Create("t")->AddComponent<TrailRenderer>();
  trail->startWidth = 0.8f;
  trail->endWidth = 0.2f;
  EXPECT_FLOAT_EQ(trail->WidthAt(0.f), 0.8f);
  EXPECT_FLOAT_EQ(trail->WidthAt(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(trail->WidthAt(1.f), 0.2f);
}

}  // namespace
}  // namespace engine
