// The cube stack: one unit per cube with the new one at the bottom, the limit of
// maxCubeNum + 1, the three pop-up texts, re-centring, walls that physically hold cubes back
// and the stack check that drops exactly those, and the end of the run after the finish line.
#include <gtest/gtest.h>

#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TrailRenderer.h"
#include "game/core/KeySave.h"
#include "tests/game/runner/RunnerTest.h"

namespace runner_test {
namespace {

using StackTest = RunnerTest;

// World height, because a cube's local height is measured from the holder and cannot be compared
// with the body's.
float WorldY(const engine::GameObject* go) {
  return go->GetTransform()->Position().y;
}

// The holder's origin is the bottom slot: a new cube goes there and everything above, the body
// included, is lifted by one in the same call.
TEST_F(StackTest, AddingRaisesTheStackByOneUnitAndPutsTheNewCubeAtTheBottom) {
  Floor();
  PlayerMoverment& r = MakeRunner();
  const float body = WorldY(r.human.Get());
  r.AddCube();
  ASSERT_EQ(CubeCount(), 1);
  // Compared exactly and without a step, since the lift is immediate and physics has not yet moved
  // anything.
  EXPECT_EQ(WorldY(r.human.Get()), body + 1.f);
  EXPECT_EQ(Cubes()[0]->GetTransform()->LocalPosition(), glm::vec3(0.f));
  EXPECT_EQ(Cubes()[0]->GetTransform()->Parent(), r.CubeParent->GetTransform());
  r.AddCube();
  r.AddCube();
  // Lets the stack settle, so the heights recorded next change only through the fourth add.
  Seconds(0.3f);
  std::vector<float> heights;
  for (engine::GameObject* c : Cubes()) heights.push_back(WorldY(c));
  const float bodyAt3 = WorldY(r.human.Get());
  r.AddCube();
  ASSERT_EQ(CubeCount(), 4);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(WorldY(Cubes()[i]), heights[i] + 1.f, 1e-5f) << i;
  EXPECT_NEAR(WorldY(r.human.Get()), bodyAt3 + 1.f, 1e-5f);
  EXPECT_EQ(Cubes()[3]->GetTransform()->LocalPosition(), glm::vec3(0.f)) << "newest at the bottom";
  // The list runs from the oldest, topmost cube to the newest at the bottom.
  for (size_t i = 1; i < 4; ++i) EXPECT_LT(WorldY(Cubes()[i]), WorldY(Cubes()[i - 1]));
  EXPECT_EQ(Count(TakeSounds(), "collectCube"), 4);
  EXPECT_TRUE(r.parAddCube->IsPlaying());
  Seconds(0.5f);
  // With four cubes the oldest rests at 3 and the newest at 0, so list index i sits at 3 - i.
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(Cubes()[i]->GetTransform()->LocalPosition().y, 3.f - static_cast<float>(i), 1e-3f)
        << "the stack rests one unit per cube";
}

// With maxCubeNum at 10 the add is still allowed while ten cubes are held, which makes eleven the
// real limit.
TEST_F(StackTest, TheStackHoldsMaxCubeNumPlusOneCubes) {
  Floor();
  PlayerMoverment& r = MakeRunner();
  ASSERT_EQ(r.maxCubeNum, 10);
  for (int i = 0; i < 11; ++i) r.AddCube();
  EXPECT_EQ(CubeCount(), 11) << "the 11th add works";
  // Empties the recorded sounds, so the last check speaks for the refused add alone.
  TakeSounds();
  const float body = WorldY(r.human.Get());
  r.AddCube();
  EXPECT_EQ(CubeCount(), 11) << "the 12th does nothing";
  EXPECT_EQ(WorldY(r.human.Get()), body);
  EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(StackTest, ThreeTextsPopUpInTurnAndAFourthCubeShowsNone) {
  Floor();
  PlayerMoverment& r = MakeRunner();
  auto active = [&r] {
    std::vector<bool> out;
    for (const auto& t : r.txtAddCube) out.push_back(t->ActiveSelf());
    return out;
  };
  // The first text grows to 1.3 of its scale in 0.3 s, then shrinks away in 0.15 s.
  float largest = 0.f;
  // Steps frame by frame to catch the peak scale. Rounding the frame count keeps a quotient just
  // under a whole number from losing a frame.
  auto watch = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
      Step();
      largest = std::max(largest, r.txtAddCube[0]->GetTransform()->LocalScale().x);
    }
  };
  r.AddCube();
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
  // The text becomes active at scale 0 and grows from there, so it is not seen at full size in its
  // first frame.
  EXPECT_EQ(r.txtAddCube[0]->GetTransform()->LocalScale(), glm::vec3(0.f));
  watch(0.1f);
  r.AddCube();
  EXPECT_EQ(active(), (std::vector<bool>{true, true, false}));
  watch(0.1f);
  r.AddCube();
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));
  watch(0.1f);
  // 0.3 s after the first add. A text plays for 0.3 + 0.15 = 0.45 s, so even the first is still
  // busy and the cube gets none.
  r.AddCube();  // all three still playing
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));
  watch(0.1f);
  EXPECT_NEAR(largest, 1.3f, 1e-4f);
  // Now 0.7 s after the first add. The third text started at 0.2 s and ended at 0.65 s, so all
  // three are done.
  Seconds(0.3f);
  EXPECT_EQ(active(), (std::vector<bool>{false, false, false})) << "all free again";
  // The scale is back at 1 after shrinking away, and the next add starts again with the first
  // text.
  for (const auto& t : r.txtAddCube) EXPECT_EQ(t->GetTransform()->LocalScale(), glm::vec3(1.f));
  r.AddCube();
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
}

TEST_F(StackTest, AfterATenthOfASecondTheStackIsReCentredAndTheCameraFollows) {
  Floor();
  PlayerMoverment& r = MakeRunner();
  r.AddCube();
  r.AddCube();
  engine::Transform* top = Cubes()[0]->GetTransform();
  // Pushed out of line, but within the limits of the stack check (one unit aside, 0.7 behind), so
  // the cube is centred and not dropped.
  top->SetLocalPosition(top->LocalPosition() + glm::vec3(0.4f, 0.f, -0.3f));
  const glm::vec3 cam = r.MainCam->GetTransform()->LocalPosition();
  Step();
  EXPECT_EQ(top->LocalPosition().x, 0.4f) << "not yet";
  Seconds(0.1f);
  EXPECT_EQ(top->LocalPosition().x, 0.f);
  EXPECT_EQ(top->LocalPosition().z, 0.f);
  Seconds(0.5f);
  EXPECT_GT(r.MainCam->GetTransform()->LocalPosition().y, cam.y) << "two cubes raise the camera";
}

// The limits apply to local x on both sides but to local z only backwards: 0.9 ahead is kept,
// while 0.71 behind is lost.
TEST_F(StackTest, TheStackCheckDropsCubesMoreThanSevenTenthsBehindOrOneAside) {
  struct Case {
    glm::vec2 offset;  // local x, z
    bool lost;
  };
  const Case cases[] = {{{0.f, -0.69f}, false}, {{0.f, -0.71f}, true}, {{0.99f, 0.f}, false},
                        {{-1.01f, 0.f}, true},  {{0.f, 0.9f}, false},  {{1.01f, -0.71f}, true}};
  Floor();
  PlayerMoverment& r = MakeRunner();
  for (size_t i = 0; i < std::size(cases); ++i) r.AddCube();
  // Waits out the re-centring that the adds have scheduled; it would pull the cubes back and undo
  // the offsets set below.
  Seconds(0.3f);
  const std::vector<engine::GameObject*> stack = Cubes();
  for (size_t i = 0; i < stack.size(); ++i) {
    engine::Transform* t = stack[i]->GetTransform();
    t->SetLocalPosition({cases[i].offset.x, t->LocalPosition().y, cases[i].offset.y});
  }
  // The call only schedules the check. The cubes are judged 0.1 s later, which is why the count is
  // unchanged after one step.
  r.CheckCube();
  Step();
  EXPECT_EQ(CubeCount(), static_cast<int>(std::size(cases))) << "0.1 s later";
  Seconds(0.1f);
  std::vector<engine::GameObject*> kept;
  for (size_t i = 0; i < stack.size(); ++i)
    if (!cases[i].lost) kept.push_back(stack[i]);
  EXPECT_EQ(Cubes(), kept);
  for (engine::GameObject* c : kept) {
    EXPECT_EQ(c->GetTransform()->LocalPosition().x, 0.f);
    EXPECT_EQ(c->GetTransform()->LocalPosition().z, 0.f);
  }
  // The last row breaks both limits at once but counts as one loss, so three of the six cubes
  // drop.
  EXPECT_EQ(Count(TakeSounds(), "dropCube"), 3);
}

// The cubes are stopped by physics while the runner goes on, and the stack check then finds them
// too far behind. A wall of height 2 takes the lowest two of five.
TEST_F(StackTest, AWallTakesExactlyTheCubesItHoldsBack) {
  for (int height : {1, 2, 3}) {
    SCOPED_TRACE(height);
    Ground(0.f, 25.f, 60.f);
    PlayerMoverment& r = MakeRunner();
    for (int i = 0; i < 5; ++i) r.AddCube();
    Seconds(0.3f);
    const std::vector<engine::GameObject*> before = Cubes();
    // The lost cubes are destroyed during the run, so their end is checked through Refs; the plain
    // pointers are used only for comparing identity.
    std::vector<engine::Ref<engine::GameObject>> refs(before.begin(), before.end());
    WallAt(6.f, static_cast<float>(height));
    TakeSounds();
    StartRunning();
    bool heldOff = false;
    for (int frame = 0; frame < 50; ++frame) {  // 1 s: through the wall and on
      Step();
      // Remembers whether adding was blocked in any frame, because the block is lifted again
      // before the loop ends.
      heldOff = heldOff || !Controller().canAddCube;
    }
    EXPECT_TRUE(heldOff) << "no adding while inside the wall";
    EXPECT_TRUE(Controller().canAddCube) << "again once out of it";
    ASSERT_EQ(CubeCount(), 5 - height);
    // The ones kept are the top ones, re-centred under the runner and settled on the ground.
    for (int i = 0; i < 5 - height; ++i) {
      engine::GameObject* kept = Cubes()[static_cast<size_t>(i)];
      EXPECT_EQ(kept, before[static_cast<size_t>(i)]);
      const glm::vec3 p = kept->GetTransform()->LocalPosition();
      EXPECT_NEAR(p.x, 0.f, 0.05f);
      EXPECT_NEAR(p.z, 0.f, 0.05f);
    }
    Seconds(1.f);
    // The kept cubes come down to the ground. With height 2, three remain and 4 - 2 - i puts them
    // at 2, 1 and 0.
    for (int i = 0; i < 5 - height; ++i)
      EXPECT_NEAR(Cubes()[static_cast<size_t>(i)]->GetTransform()->LocalPosition().y,
                  static_cast<float>(4 - height - i), 0.02f);
    EXPECT_EQ(Count(TakeSounds(), "dropCube"), height);
    // The lost ones stayed at the wall and were destroyed 0.8 s after the check.
    for (int i = 5 - height; i < 5; ++i) EXPECT_FALSE(refs[static_cast<size_t>(i)].IsLive());
    EXPECT_EQ(EventCount(EventID::Lose), 0) << "the wall stayed below the body";
    EXPECT_TRUE(r.run);
    // Clears the map with its runner and wall, so the next height starts with a fresh stack.
    NewMap();
  }
}

// The second argument of RemoveCube chooses the delay: true keeps the detached cube for 0.8 s,
// false removes it by the next frame.
TEST_F(StackTest, LostCubesLeaveTheHolderAndGoAtOnceOrAfterEightTenths) {
  Floor();
  PlayerMoverment& r = MakeRunner();
  for (int i = 0; i < 3; ++i) r.AddCube();
  Seconds(0.2f);
  engine::Ref<engine::GameObject> late(Cubes()[0]);
  engine::Ref<engine::GameObject> now(Cubes()[1]);
  const glm::vec3 at = late->GetTransform()->Position();
  r.RemoveCube(late.Get(), true);
  r.RemoveCube(now.Get(), false);
  EXPECT_EQ(CubeCount(), 1);
  EXPECT_EQ(late->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(late->GetTransform()->Position(), at) << "it stays where it was";
  Step();
  EXPECT_FALSE(now.IsLive());
  // Together with the single step this is still short of 0.8 s; the further 0.12 s goes past it.
  Seconds(0.7f);
  EXPECT_TRUE(late.IsLive());
  Seconds(0.12f);
  EXPECT_FALSE(late.IsLive());
  // One cube is left of three, so the first call empties the stack and the second meets an empty
  // list.
  r.RemoveLastCube();
  r.RemoveLastCube();  // empty: nothing
  EXPECT_EQ(CubeCount(), 0);
  EXPECT_TRUE(Events().empty()) << "no End before the finish line";
}

// A retry pressed while lava burns or a stack check is due: the map is queued for destruction
// and, later in the same frame, the runner loses cubes. Taken out of the doomed map, such a
// cube escaped its destruction and stayed in the world for ever (the soak found them).
TEST_F(StackTest, CubesLostWhileTheMapIsBeingDestroyedGoWithTheMap) {
  Floor();
  PlayerMoverment& r = MakeRunner();
  for (int i = 0; i < 3; ++i) r.AddCube();
  Seconds(0.2f);
  std::vector<engine::Ref<engine::GameObject>> stack;
  for (engine::GameObject* c : Cubes()) stack.emplace_back(c);
  // Destruction is only queued here, so the map and its cubes still exist for the two removals
  // below, as they would later in the same frame.
  engine::Object::Destroy(r.GetTransform()->Root()->GetGameObject());
  r.RemoveLastCube();
  r.RemoveCube(stack[0].Get(), true);
  Seconds(1.f);
  // Covers the three fates: the last cube removed directly, the first removed with the delay, and
  // the middle one never touched.
  for (size_t i = 0; i < stack.size(); ++i) EXPECT_FALSE(stack[i].IsLive()) << i;
  // A cube taken out of the map would have no parent and turn up among the roots of the world.
  for (const engine::Transform* root : engine_.GetWorld().Roots())
    EXPECT_NE(root->GetGameObject()->Name(), "Cube");
}

// An empty stack ends the run only once finish is set. Before that the check just moves the body's
// x and z back to 0 and raises no event.
TEST_F(StackTest, CheckingAnEmptyStackBeforeTheFinishOnlyReCentresTheBody) {
  Floor();
  PlayerMoverment& r = MakeRunner();
  engine::Transform* body = r.human->GetTransform();
  body->SetLocalPosition({0.3f, body->LocalPosition().y, -0.2f});
  r.CheckCube();
  Seconds(0.12f);
  EXPECT_EQ(body->LocalPosition().x, 0.f);
  EXPECT_EQ(body->LocalPosition().z, 0.f);
  EXPECT_TRUE(Events().empty());
}

// Multiplier 7 is an ordinary step: losing the last cube posts Win. At 20, the top step, the run
// stops as well, but no Win is posted here and the trail is raised instead.
TEST_F(StackTest, AfterTheFinishTheLastLossEndsTheRunUnlessTheTopStepWasReached) {
  for (int multiplier : {7, 20}) {
    SCOPED_TRACE(multiplier);
    Floor();
    PlayerMoverment& r = MakeRunner();
    r.AddCube();
    r.AddCube();
    Seconds(0.2f);
    // Set by hand in place of crossing the finish line; without it, emptying the stack would end
    // nothing.
    r.finish = true;
    Controller().Xnumber = multiplier;
    r.RemoveLastCube();
    EXPECT_EQ(EventCount(EventID::Win), 0);
    r.RemoveLastCube();
    const bool top = multiplier == 20;
    EXPECT_EQ(EventCount(EventID::Win), top ? 0 : 1);
    EXPECT_EQ(r.run, false);
    EXPECT_EQ(r.Trail->GetTransform()->LocalPosition().y, top ? 9.71f : 0.f);
    auto* trail = r.Trail->GetComponent<engine::TrailRenderer>();
    // The trail's sorting order changes only after more than a second, so it is read once before
    // that point and once after it.
    Seconds(1.f);
    EXPECT_EQ(trail->sortingOrder, 0);
    Seconds(0.12f);
    EXPECT_EQ(trail->sortingOrder, top ? 1 : 0);
    // The check of an empty stack ends it the same way, once: a run already won stays won.
    r.CheckCube();
    // Waits past the 0.1 s delay of the check, so a second Win would have been posted by now.
    Seconds(0.12f);
    EXPECT_EQ(EventCount(EventID::Win), top ? 0 : 1);
    NewMap();
  }
}

TEST_F(StackTest, StartCubeNumberAddsThatManyCubesToAFreshRun) {
  for (int saved : {0, 3}) {
    SCOPED_TRACE(saved);
    // For 0 the key is left unset, which makes the first pass the case of a player with no stored
    // number.
    if (saved > 0) engine::Prefs::SetInt(stackrunner::KeySave::StartCubeNumber, saved);
    Floor();
    // Discards earlier sounds, so those counted below come from the cubes added while the runner
    // starts.
    TakeSounds();
    MakeRunner();
    EXPECT_EQ(CubeCount(), saved);
    EXPECT_EQ(Count(TakeSounds(), "collectCube"), saved);
    NewMap();
  }
}

TEST_F(StackTest, CheckListCubeTakesTheHoldersChildrenInChildOrder) {
  PlayerMoverment& r = MakeRunner();
  engine::Transform* holder = r.CubeParent->GetTransform();
  engine::GameObject* a = engine::GameObject::Create("a", holder);
  engine::GameObject* b = engine::GameObject::Create("b", holder);
  // Makes the child order b, a differ from the order of creation, so the test can tell which of
  // the two the list follows.
  b->GetTransform()->SetAsFirstSibling();
  r.CheckListCube();
  EXPECT_EQ(Cubes(), (std::vector<engine::GameObject*>{b, a}));
}

}  // namespace
}  // namespace runner_test
