/*
 * Exercises the entrance animation of a decoration by stepping a real engine in fixed 0.02 s
 * frames. Activating the object starts the entrance, which ends at the place and scale the object
 * was given beforehand. The scale type waits in game time and grows in real time, while the move
 * type slides in game time, so the tests freeze the time scale to tell the clocks apart.
 */
#include "game/ui/panels/TweenControl.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace stackrunner {
namespace {

constexpr float kFrame = 0.02f;

// A decoration placed at (100, 50, 0) with scale 2, its TweenControl waiting on an inactive
// object.
class TweenControlTest : public ::testing::Test {
 protected:
  TweenControl& Make(TypeTween type) {
    object_ = engine::GameObject::Create("Decoration");
    // Kept inactive so that a test can fill in times and start values before SetActive(true) sets
    // the entrance off.
    object_->SetActive(false);
    object_->GetTransform()->SetLocalPosition(kPlace);
    object_->GetTransform()->SetLocalScale(glm::vec3(2.f));
    TweenControl* t = object_->AddComponent<TweenControl>();
    t->type = type;
    // Linear easing keeps the values halfway through proportional to time and easy to bound.
    t->ease = engine::Ease::Linear;
    return *t;
  }
  void Seconds(float s) {
    // The small margin absorbs float rounding in the sum, so 0.04 s gives two steps and not a
    // third.
    for (float t = 0.f; t < s - 1e-4f; t += kFrame) engine_.Step(kFrame);
  }
  glm::vec3 Position() const { return object_->GetTransform()->LocalPosition(); }
  glm::vec3 Scale() const { return object_->GetTransform()->LocalScale(); }

  static constexpr glm::vec3 kPlace{100.f, 50.f, 0.f};
  engine::Engine engine_;
  // Make() points this at the newest object, so the looping tests destroy the old one before the
  // next round.
  engine::GameObject* object_ = nullptr;
};

TEST_F(TweenControlTest, ScaleWaitsAtZeroInGameTimeThenGrowsFromStartInRealTime) {
  TweenControl& t = Make(TypeTween::scale);
  t.delayTime = 0.2f;
  t.time = 0.3f;
  t.start = glm::vec3(0.5f);
  object_->SetActive(true);
  EXPECT_EQ(Scale(), glm::vec3(0.f));
  Seconds(0.18f);
  EXPECT_EQ(Scale(), glm::vec3(0.f));
  Seconds(0.04f);  // the delay is over: it starts from `start`
  // At 0.22 s the growth has just begun. It covers 0.5 to 2 in 0.3 s, or 0.1 per frame, so one or
  // two frames stay well below 1.
  EXPECT_GE(Scale().x, 0.5f);
  EXPECT_LT(Scale().x, 1.f);
  engine::Time::SetTimeScale(0.f);  // the growth ignores the time scale
  Seconds(0.3f);
  EXPECT_EQ(Scale(), glm::vec3(2.f));
}

TEST_F(TweenControlTest, ScaleDelayStandsStillWhileTheGameIsFrozen) {
  TweenControl& t = Make(TypeTween::scale);
  t.delayTime = 0.2f;
  engine::Time::SetTimeScale(0.f);
  object_->SetActive(true);
  Seconds(1.f);
  EXPECT_EQ(Scale(), glm::vec3(0.f));
  engine::Time::SetTimeScale(1.f);
  Seconds(0.6f);
  EXPECT_EQ(Scale(), glm::vec3(2.f));
}

TEST_F(TweenControlTest, MoveSlidesInFromStartInGameTimeEachTimeItIsShown) {
  TweenControl& t = Make(TypeTween::move);
  t.time = 0.4f;
  t.start = {-500.f, 50.f, 0.f};
  // The second round shows that the slide begins at `start` again, although the object was left at
  // its final place.
  for (int shown = 0; shown < 2; ++shown) {
    SCOPED_TRACE(shown);
    object_->SetActive(true);
    EXPECT_EQ(Position(), t.start);
    engine::Time::SetTimeScale(0.f);
    Seconds(0.2f);
    EXPECT_EQ(Position(), t.start);  // game time: frozen with the game
    engine::Time::SetTimeScale(1.f);
    Seconds(0.2f);
    EXPECT_GT(Position().x, -500.f);
    EXPECT_LT(Position().x, 100.f);
    // Brings the running time to 0.42 s, just over the 0.4 s slide; the frozen 0.2 s do not count.
    Seconds(0.22f);
    EXPECT_EQ(Position(), kPlace);
    object_->SetActive(false);
  }
}

TEST_F(TweenControlTest, EntranceCutShortStillEndsWhereTheTemplatePlacedIt) {
  for (TypeTween type : {TypeTween::move, TypeTween::scale}) {
    SCOPED_TRACE(static_cast<int>(type));
    TweenControl& t = Make(type);
    t.time = 0.4f;
    t.delayTime = 0.1f;
    t.start = {-500.f, 50.f, 0.f};
    object_->SetActive(true);
    // Shorter than the 0.4 s tween alone, so the entrance is unfinished for both types.
    Seconds(0.2f);
    object_->SetActive(false);  // stops the entrance half way
    // The second entrance must still aim at the original place and scale. Taking the interrupted
    // values as the goal would leave the object displaced or too small for good.
    object_->SetActive(true);
    Seconds(1.f);
    EXPECT_EQ(Position(), kPlace);
    EXPECT_EQ(Scale(), glm::vec3(2.f));
    engine::Object::Destroy(object_);
    engine_.Step(kFrame);
  }
}

TEST_F(TweenControlTest, DoMoveSlidesOnToTheEndForMoveOnly) {
  struct Case {
    TypeTween type;
    glm::vec3 after;
  };
  for (const Case& c :
       {Case{TypeTween::move, {300.f, -20.f, 0.f}}, Case{TypeTween::scale, kPlace}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TweenControl& t = Make(c.type);
    t.time = 0.2f;
    // Starting where the object already stands makes the entrance motionless, so any later change
    // of position comes from _DoMove().
    t.start = kPlace;
    t.end = {300.f, -20.f, 0.f};
    object_->SetActive(true);
    Seconds(1.f);
    t._DoMove();
    Seconds(0.3f);
    EXPECT_EQ(Position(), c.after);
    engine::Object::Destroy(object_);
    engine_.Step(kFrame);
  }
}

}  // namespace
}  // namespace stackrunner
