#include "engine/tween/Tween.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::LoopType;
using engine::RotateMode;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::TweenHandle;

namespace {

// Steps `seconds` of real time in frames of `dt`.
void StepFor(Engine& e, float seconds, float dt = 0.02f) {
  int frames = static_cast<int>(std::lround(seconds / dt));
  for (int i = 0; i < frames; ++i) e.Step(dt);
}

class TweenTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* go = GameObject::Create("mover");
  Transform* t = go->GetTransform();
  int completions = 0;
  std::function<void()> Count() {
    return [this] { ++completions; };
  }
};

// A value component standing in for a widget with a colour.
class Swatch : public engine::Component {
 public:
  glm::vec4 color{1.f};
};

TEST_F(TweenTest, MovesAlongItsCurveLandsExactlyAndCompletesOnce) {
  t->SetLocalPosition({0, 0, 0});
  TweenHandle linear =
      Tween::MoveLocal(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete(Count());
  StepFor(engine, 0.5f);
  EXPECT_NEAR(t->LocalPosition().x, 5.f, 1e-3f);
  EXPECT_TRUE(linear.IsActive());
  StepFor(engine, 0.5f);
  EXPECT_EQ(t->LocalPosition(), glm::vec3(10, 0, 0));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(linear.IsActive());
  StepFor(engine, 1.f);
  EXPECT_EQ(completions, 1);

  // Without SetEase a tween takes the default curve, OutQuad unless changed.
  EXPECT_EQ(Tween::DefaultEase(), Ease::OutQuad);
  t->SetLocalPosition({0, 0, 0});
  Tween::MoveLocal(t, {10, 0, 0}, 1.f);
  StepFor(engine, 0.5f);
  EXPECT_NEAR(t->LocalPosition().x, 7.5f, 1e-3f);
  Tween::SetDefaultEase(Ease::Linear);
  Tween::Float(nullptr, 0.f, 10.f, 1.f, [this](float v) { t->SetLocalScale(glm::vec3(v)); });
  StepFor(engine, 0.5f);
  EXPECT_NEAR(t->LocalScale().x, 5.f, 1e-3f);
}

TEST_F(TweenTest, LoopsRestartYoyoOrAddUpAndCompleteAfterTheLast) {
  struct Case {
    LoopType type;
    int loops;
    float at[3];  // value at 0.25 s, 1.25 s, 2.25 s
    float end;
  };
  for (const Case& c : {Case{LoopType::Restart, 3, {0.25f, 0.25f, 0.25f}, 1.f},
                        Case{LoopType::Yoyo, 3, {0.25f, 0.75f, 0.25f}, 1.f},
                        Case{LoopType::Yoyo, 4, {0.25f, 0.75f, 0.25f}, 0.f},
                        Case{LoopType::Incremental, 3, {0.25f, 1.25f, 2.25f}, 3.f}}) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    Engine e;
    Transform* tr = GameObject::Create("looper")->GetTransform();
    int done = 0;
    Tween::MoveLocal(tr, {1, 0, 0}, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&done] { ++done; });
    StepFor(e, 0.25f, 0.05f);
    EXPECT_NEAR(tr->LocalPosition().x, c.at[0], 1e-3f);
    StepFor(e, 1.f, 0.05f);
    EXPECT_NEAR(tr->LocalPosition().x, c.at[1], 1e-3f);
    StepFor(e, 1.f, 0.05f);
    EXPECT_NEAR(tr->LocalPosition().x, c.at[2], 1e-3f);
    EXPECT_EQ(done, 0);
    StepFor(e, static_cast<float>(c.loops) - 2.25f, 0.05f);
    EXPECT_EQ(tr->LocalPosition().x, c.end);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  TweenHandle h = Tween::ScaleX(t, 2.f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(Count());
  StepFor(engine, 20.f, 0.1f);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesStandStill) {
  GameObject* other = GameObject::Create("other");
  int scaledDone = 0;
  Time::SetTimeScale(0.f);
  Tween::MoveLocal(t, {4, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++scaledDone; });
  Tween::MoveLocal(other->GetTransform(), {4, 0, 0}, 1.f)
      .SetEase(Ease::Linear)
      .SetUpdate(true)
      .OnComplete(Count());
  StepFor(engine, 0.5f);
  EXPECT_NEAR(other->GetTransform()->LocalPosition().x, 2.f, 1e-3f);
  StepFor(engine, 2.f);
  EXPECT_EQ(other->GetTransform()->LocalPosition().x, 4.f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(t->LocalPosition().x, 0.f);
  EXPECT_EQ(scaledDone, 0);

  Time::SetTimeScale(2.f);  // scaled time runs again, twice as fast
  StepFor(engine, 0.25f, 0.05f);
  EXPECT_NEAR(t->LocalPosition().x, 2.f, 1e-3f);
  StepFor(engine, 0.25f, 0.05f);
  EXPECT_EQ(scaledDone, 1);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValueWhenItBegins) {
  Tween::MoveLocal(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
  StepFor(engine, 0.4f);
  EXPECT_EQ(t->LocalPosition().x, 0.f);
  t->SetLocalPosition({6, 0, 0});  // moved during the delay: the tween starts from here
  StepFor(engine, 0.6f);
  EXPECT_NEAR(t->LocalPosition().x, 6.f + 4.f * 0.5f, 1e-3f);

  // A pure delay runs its action on the first frame at which its time has passed.
  int frame = -1;
  Tween::Delay(nullptr, 0.25f, [&frame] { frame = static_cast<int>(Time::FrameCount()); });
  int64_t start = Time::FrameCount();
  StepFor(engine, 0.5f, 0.1f);
  EXPECT_EQ(frame, start + 3);
}

// Time counts from the frame a tween is started in, as for routine waits: a tween started
// in an Update does not take that frame's time.
TEST(Tween, CountsTimeFromTheFrameItStartsIn) {
  class Starter : public engine::Component {
   public:
    int64_t doneFrame = -1;
    void Start() override {
      Tween::Delay(this, 0.1f, [this] { doneFrame = Time::FrameCount(); });
    }
  };
  Engine e;
  auto* s = GameObject::Create("starter")->AddComponent<Starter>();
  for (int i = 0; i < 5; ++i) e.Step(0.05f);
  EXPECT_EQ(s->doneFrame, 3);
}

TEST_F(TweenTest, KillStopsWithoutCompletionOrJumpsToTheEndAndCompletes) {
  auto* swatch = go->AddComponent<Swatch>();
  auto startBoth = [&] {
    t->SetLocalPosition({0, 0, 0});
    swatch->color = glm::vec4(1.f);
    Tween::MoveLocal(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete(Count());
    Tween::To(
        swatch, [swatch] { return swatch->color; },
        [swatch](const glm::vec4& c) { swatch->color = c; }, glm::vec4(1, 1, 1, 0), 2.f)
        .SetEase(Ease::Linear)
        .OnComplete(Count());
  };

  startBoth();
  StepFor(engine, 0.5f);
  EXPECT_NEAR(swatch->color.a, 0.75f, 1e-3f);
  EXPECT_EQ(Tween::Kill(t), 1);  // only the transform's tween
  EXPECT_FALSE(Tween::IsTweening(t));
  EXPECT_TRUE(Tween::IsTweening(swatch));
  EXPECT_EQ(Tween::Kill(swatch), 1);
  StepFor(engine, 3.f);
  EXPECT_NEAR(t->LocalPosition().x, 5.f, 1e-3f);
  EXPECT_NEAR(swatch->color.a, 0.75f, 1e-3f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);

  // Killing a game object's tweens reaches those of its components; with complete=true
  // each lands on its end value and runs its completion once.
  startBoth();
  StepFor(engine, 0.5f);
  EXPECT_EQ(Tween::Kill(go, true), 2);
  EXPECT_EQ(t->LocalPosition().x, 10.f);
  EXPECT_EQ(swatch->color, glm::vec4(1, 1, 1, 0));
  EXPECT_EQ(completions, 2);
  StepFor(engine, 3.f);
  EXPECT_EQ(completions, 2);

  // One tween through its handle; an endless one completes at the end of its loop.
  TweenHandle spin = Tween::MoveLocal(t, {12, 0, 0}, 1.f)
                         .SetRelative()
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, LoopType::Incremental)
                         .OnComplete(Count());
  StepFor(engine, 1.5f);
  spin.Kill(true);
  EXPECT_NEAR(t->LocalPosition().x, 10.f + 24.f, 1e-3f);
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTest, DestroyedOrDeactivatedTargetStopsItsTweensWithoutCompletion) {
  GameObject* child = GameObject::Create("child", t);
  auto* swatch = child->AddComponent<Swatch>();
  Tween::MoveLocal(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete(Count());
  Tween::To(
      swatch, [swatch] { return swatch->color; },
      [swatch](const glm::vec4& c) { swatch->color = c; }, glm::vec4(0.f), 1.f)
      .OnComplete(Count());
  Tween::Delay(child, 1.f, Count());
  StepFor(engine, 0.5f);
  float x = t->LocalPosition().x;
  glm::vec4 color = swatch->color;

  // Deactivating the parent stops every tween of the subtree at once; activating it again
  // (even in the same frame) does not bring them back.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  StepFor(engine, 2.f);
  EXPECT_EQ(t->LocalPosition().x, x);
  EXPECT_EQ(swatch->color, color);
  EXPECT_EQ(completions, 0);

  // Destroying: the tween no longer writes even in the frame of the destroy call (the
  // object itself goes at the end of that frame).
  float last = 0.f;
  Tween::Float(swatch, 0.f, 1.f, 1.f, [&last](float v) { last = v; }).OnComplete(Count());
  Tween::MoveLocal(t, {20, 0, 0}, 1.f).OnComplete(Count());
  Tween::Delay(go, 0.01f, Count());
  StepFor(engine, 0.5f);
  float seen = last;
  EXPECT_GT(seen, 0.f);
  engine::Object::Destroy(go);
  StepFor(engine, 2.f);
  EXPECT_EQ(last, seen);
  EXPECT_EQ(completions, 1);  // only the 0.01 s delay, before the destroy
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// The manager counts live tweens on their target's and host's life tokens to answer a
// deactivation quickly; tweens that completed or were killed must leave the others counted.
TEST_F(TweenTest, DeactivationStopsWhatIsLeftAfterOtherTweensOfTheTargetEnded) {
  GameObject* child = GameObject::Create("child", t);
  auto* swatch = child->AddComponent<Swatch>();
  auto get = [swatch] { return swatch->color; };
  auto set = [swatch](const glm::vec4& c) { swatch->color = c; };
  Tween::To(swatch, get, set, glm::vec4(0.5f), 0.1f);  // completes
  TweenHandle killed = Tween::To(swatch, get, set, glm::vec4(0.5f), 5.f);
  Tween::To(swatch, get, set, glm::vec4(0.f), 5.f).OnComplete(Count());
  Tween::Delay(child, 0.1f, [] {});  // on the object: completes
  StepFor(engine, 0.5f);
  killed.Kill();
  EXPECT_EQ(Tween::ActiveCount(), 1);
  child->SetActive(false);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  child->SetActive(true);
  StepFor(engine, 6.f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, RefusesToStartOnAnInactiveObject) {
  engine::LogCapture log;
  go->SetActive(false);
  TweenHandle h = Tween::MoveLocal(t, {1, 0, 0}, 1.f).OnComplete(Count());
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Tween: [mover] MoveLocal"), 1);
  go->SetActive(true);
  StepFor(engine, 2.f);
  EXPECT_EQ(t->LocalPosition().x, 0.f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, IncrementalBeyond360RotationAddsAFullTurnEveryLoop) {
  // One turn per 4 s about the local vertical axis, for ever: 90 degrees per second.
  Tween::RotateLocal(t, {0, 360, 0}, 4.f, RotateMode::Beyond360)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  // A yaw of +90 turns +z to +x; sampled each second the heading keeps turning the same way.
  const glm::vec3 headings[] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  for (int second = 1; second <= 5; ++second) {
    StepFor(engine, 1.f);
    glm::vec3 forward = t->Forward();
    SCOPED_TRACE(second);
    EXPECT_NEAR(forward.x, headings[second - 1].x, 1e-3f);
    EXPECT_NEAR(forward.z, headings[second - 1].z, 1e-3f);
  }
  // After 5 s: 450 degrees, a quarter into the second turn.
  EXPECT_NEAR(t->LocalEulerAngles().y, 90.f, 0.01f);
  StepFor(engine, 0.5f);
  EXPECT_NEAR(t->LocalEulerAngles().y, 135.f, 0.01f);
}

TEST_F(TweenTest, Beyond360InterpolatesTheEulerAnglesWhileShortestTakesTheShortWay) {
  struct Case {
    RotateMode mode;
    float halfway;  // z angle after half the time, from 300 towards 0
  };
  for (const Case& c : {Case{RotateMode::Beyond360, 150.f}, Case{RotateMode::Shortest, 330.f}}) {
    t->SetLocalEulerAngles({0, 0, 300});
    Tween::RotateLocal(t, {0, 0, 0}, 0.2f, c.mode).SetEase(Ease::Linear);
    StepFor(engine, 0.1f);
    EXPECT_NEAR(t->LocalEulerAngles().z, c.halfway, 0.01f) << static_cast<int>(c.mode);
    StepFor(engine, 0.1f);
    glm::vec3 end = t->LocalEulerAngles();
    EXPECT_NEAR(std::min(end.z, 360.f - end.z), 0.f, 0.01f);
  }
}

TEST_F(TweenTest, TransformTweensWriteOnlyTheirProperty) {
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform()->SetLocalPosition({1, 0, 0});
  parent->GetTransform()->SetLocalScale(glm::vec3(2.f));
  t->SetParent(parent->GetTransform(), false);
  t->SetLocalScale({1, 2, 3});
  Tween::Move(t, {5, 0, 0}, 0.3f);  // world position: local (2, 0, 0) under the parent
  Tween::ScaleZ(t, 0.f, 0.3f);
  StepFor(engine, 0.4f);
  EXPECT_NEAR(t->Position().x, 5.f, 1e-4f);
  EXPECT_NEAR(t->LocalPosition().x, 2.f, 1e-4f);
  EXPECT_EQ(t->LocalScale(), glm::vec3(1, 2, 0));
  Tween::Scale(t, 3.f, 0.3f);
  StepFor(engine, 0.4f);
  EXPECT_EQ(t->LocalScale(), glm::vec3(3.f));
}

// The toast's fade: a widget's colour to white at alpha 200 of 255 over 2 s of game time.
TEST_F(TweenTest, WidgetColorFadesTheWidgetWhichOwnsTheTween) {
  auto* text = go->AddComponent<engine::Text>();
  const glm::vec4 faded(1.f, 1.f, 1.f, 200.f / 255.f);
  Tween::WidgetColor(text, faded, 2.f).SetEase(Ease::Linear).OnComplete(Count());
  EXPECT_TRUE(Tween::IsTweening(text));
  StepFor(engine, 1.f);
  EXPECT_NEAR(text->color.a, (1.f + faded.a) / 2.f, 1e-3f);
  StepFor(engine, 1.f);
  EXPECT_EQ(text->color, faded);
  EXPECT_EQ(completions, 1);

  engine::LogCapture log;
  EXPECT_FALSE(Tween::WidgetColor(nullptr, faded, 1.f).IsActive());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Tween: WidgetColor on a missing widget"), 1);
}

// Two tweens of one value (a second coin pulse while the first runs): the later one wins in
// every frame, also in the frame the earlier one lands on its end and completes.
TEST_F(TweenTest, ALaterTweenOfTheSameValueWinsWhileBothRun) {
  Tween::ScaleX(t, 3.f, 1.f).SetEase(Ease::Linear).OnComplete(Count());
  StepFor(engine, 0.5f);
  ASSERT_NEAR(t->LocalScale().x, 2.f, 1e-3f);
  Tween::ScaleX(t, 0.f, 1.f).SetEase(Ease::Linear);  // from about 2 down to 0
  StepFor(engine, 0.2f);
  EXPECT_NEAR(t->LocalScale().x, 1.6f, 0.05f);
  StepFor(engine, 0.3f);  // the first lands on 3 and completes here
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(t->LocalScale().x, 1.f, 0.05f);
  StepFor(engine, 0.5f);
  EXPECT_EQ(t->LocalScale().x, 0.f);
}

TEST_F(TweenTest, TweensStartedInACompletionStartCleanly) {
  // The magnet's two legs: to a point, then on completion to where the point is now.
  t->SetPosition({0, 0, 0});
  glm::vec3 goal{4, 0, 0};
  std::vector<std::string> journal;
  Tween::Move(t, goal, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
    journal.push_back("first@" + std::to_string(Time::FrameCount()));
    goal = {4, 0, 2};
    Tween::Move(t, goal, 0.05f).SetEase(Ease::Linear).OnComplete([&] {
      journal.push_back("second@" + std::to_string(Time::FrameCount()));
    });
    EXPECT_TRUE(Tween::IsTweening(t));
  });
  StepFor(engine, 0.1f);
  EXPECT_EQ(t->Position(), glm::vec3(4, 0, 0)) << "the new tween does not move this frame";
  StepFor(engine, 0.02f);
  EXPECT_NEAR(t->Position().z, 2.f * 0.02f / 0.05f, 1e-3f);
  StepFor(engine, 0.1f);
  EXPECT_EQ(t->Position(), glm::vec3(4, 0, 2));
  EXPECT_EQ(journal, (std::vector<std::string>{"first@5", "second@8"}));

  // A zero-length delay that starts itself again from its completion runs once a frame.
  int runs = 0;
  std::function<void()> again = [&] {
    if (++runs < 10) Tween::Delay(nullptr, 0.f, again);
  };
  Tween::Delay(nullptr, 0.f, again);
  engine.Step(0.02f);
  EXPECT_EQ(runs, 1);
  engine.Step(0.02f);
  EXPECT_EQ(runs, 2);
}

TEST_F(TweenTest, CallbacksMayKillTweensAndStaleHandlesReachNothing) {
  // A setter that kills its own tween, and a completion that kills every tween of the
  // object and starts a new one, must not disturb the pass (run this under the sanitizers).
  GameObject* other = GameObject::Create("other");
  std::string seen;
  Tween::Float(go, 0.f, 1.f, 1.f, [this, &seen, label = std::string(40, 'x')](float v) {
    if (v > 0.1f) Tween::Kill(go);
    seen = label;  // the closure must still be alive here
  });
  TweenHandle first = Tween::Delay(other, 0.2f, [&] {
    Tween::Kill(other);
    Tween::Delay(other, 0.2f, Count());
  });
  StepFor(engine, 0.3f);
  EXPECT_FALSE(Tween::IsTweening(go));
  EXPECT_EQ(seen, std::string(40, 'x'));
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(Tween::IsTweening(other));
  first.Kill(true);  // the old handle must not reach the new tween in a reused slot
  first.SetDelay(5.f);
  StepFor(engine, 0.2f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(TweenHandle().IsActive());
}

}  // namespace
