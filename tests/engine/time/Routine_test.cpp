/*
 * Checks on which frame routines started on a component run, wait and end while the engine is
 * stepped by hand. The routines of Host write the current frame number into its journal, so
 * entries such as tick@0 and tick@1 show both the order and the frame of each resume. A test makes
 * an Engine, then a host, starts routines, calls Step and compares the journal; several also check
 * that no routine is left.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/platform/Log.h"

using engine::Engine;
using engine::GameObject;
using engine::Routine;

namespace {

// A host whose routines append to a journal.
class Host : public engine::Component {
 public:
  std::vector<std::string> journal;

  Routine Scaled(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    journal.push_back("scaled@" + Frame());
  }
  Routine Realtime(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    journal.push_back("real@" + Frame());
  }
  // Writes before it waits, so the loop needs one more resume after its last entry before it can
  // end.
  Routine Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      journal.push_back("tick@" + Frame());
      co_await engine::NextFrame();
    }
  }
  Routine FailsNextFrame() {
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
  }
  Routine EndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    journal.push_back("eof@" + Frame());
  }

 private:
  static std::string Frame() { return std::to_string(engine::Time::FrameCount()); }
};

Host* MakeHost() {
  return GameObject::Create("host")->AddComponent<Host>();
}

TEST(Routine, RunsToItsFirstWaitAtOnceThenOncePerFrame) {
  Engine e;
  Host* h = MakeHost();
  h->StartRoutine(h->Ticks(3));
  EXPECT_EQ(h->journal, (std::vector<std::string>{"tick@0"}));
  e.Step(0.1f);
  e.Step(0.1f);
  // The third step adds no entry: it resumes the last wait, the loop ends and the count drops to
  // 0.
  e.Step(0.1f);
  EXPECT_EQ(h->journal, (std::vector<std::string>{"tick@0", "tick@1", "tick@2"}));
  EXPECT_EQ(e.Routines().Count(), 0u);
}

TEST(Routine, ScaledWaitStandsStillAtTimeScaleZeroWhileRealtimeRuns) {
  Engine e;
  Host* h = MakeHost();
  engine::Time::SetTimeScale(0.f);
  h->StartRoutine(h->Scaled(2.f));
  h->StartRoutine(h->Realtime(2.f));
  for (int i = 0; i < 150; ++i) e.Step(0.02f);  // 3 s of real time
  EXPECT_EQ(h->journal, (std::vector<std::string>{"real@100"}));
  engine::Time::SetTimeScale(1.f);
  for (int i = 0; i < 100; ++i) e.Step(0.02f);
  // 2 s in steps of 0.02 s is 100 steps, so the real wait ends on frame 100. The scaled wait
  // gained nothing in the first 150 frames and needs 100 more, which makes 250.
  EXPECT_EQ(h->journal, (std::vector<std::string>{"real@100", "scaled@250"}));
}

TEST(Routine, WaitElapsesOnTheFirstFrameItsTimeHasPassedAndNeverTheSameFrame) {
  struct Case {
    float wait;
    float dt;
    const char* expected;
  };
  // 0.25 s in steps of 0.1 s has passed at 0.3 s, on frame 3. 0.5 s is exactly five steps, so
  // rounding in the sum must not push it to frame 6. Even a wait of 0 lasts until frame 1.
  for (const Case& c : {Case{0.5f, 0.1f, "scaled@5"}, Case{0.f, 0.1f, "scaled@1"},
                        Case{0.004f, 1.f / 60.f, "scaled@1"}, Case{0.25f, 0.1f, "scaled@3"}}) {
    Engine e;
    Host* h = MakeHost();
    h->StartRoutine(h->Scaled(c.wait));
    for (int i = 0; i < 10; ++i) e.Step(c.dt);
    ASSERT_EQ(h->journal.size(), 1u) << c.wait;
    EXPECT_EQ(h->journal[0], c.expected) << "wait " << c.wait << " dt " << c.dt;
  }
}

TEST(Routine, EndsWithoutResumingWhenTheHostIsDestroyedOrDeactivated) {
  for (bool destroy : {true, false}) {
    Engine e;
    Host* h = MakeHost();
    // h dangles once the object is destroyed; the Ref then tests false, so the journal is read
    // only while the host exists.
    engine::Ref<Host> ref(h);
    h->StartRoutine(h->Scaled(0.1f));
    e.Step(0.05f);
    if (destroy)
      engine::Object::Destroy(h->GetGameObject());
    else
      h->GetGameObject()->SetActive(false);
    // The wait of 0.1 s would end on this second step of 0.05 s, so the routine is cut off just
    // before it would write.
    e.Step(0.05f);
    // Activating the object again must not revive the routine.
    if (!destroy) h->GetGameObject()->SetActive(true);
    for (int i = 0; i < 10; ++i) e.Step(0.05f);
    if (ref) {
      EXPECT_TRUE(ref->journal.empty());
    }
    EXPECT_EQ(e.Routines().Count(), 0u) << (destroy ? "destroyed" : "deactivated");
  }
}

TEST(Routine, StopsByNameAndByHandle) {
  Engine e;
  Host* h = MakeHost();
  h->StartRoutine(h->Ticks(10), "ticks");
  h->StartRoutine(h->Ticks(10), "ticks");
  engine::RoutineHandle keep = h->StartRoutine(h->Scaled(0.2f), "other");
  engine::RoutineHandle drop = h->StartRoutine(h->Realtime(0.2f), "other");
  // Ends both routines of that name, after each wrote tick@0 on starting. The handle below ends
  // just one of the two named other, so the scaled one still writes on frame 2.
  h->StopRoutine("ticks");
  h->StopRoutine(drop);
  for (int i = 0; i < 5; ++i) e.Step(0.1f);
  EXPECT_EQ(h->journal, (std::vector<std::string>{"tick@0", "tick@0", "scaled@2"}));
  (void)keep;
}

TEST(Routine, StopByNameAndStopAllReachOnlyTheirOwnHost) {
  Engine e;
  Host* a = MakeHost();
  Host* b = MakeHost();
  a->StartRoutine(a->Ticks(3), "ticks");
  b->StartRoutine(b->Ticks(3), "ticks");
  a->StartRoutine(a->Scaled(0.1f));
  b->StartRoutine(b->Scaled(0.1f));
  a->StopRoutine("ticks");
  // a still writes scaled@1, so this call did not reach it.
  b->StopAllRoutines();
  for (int i = 0; i < 3; ++i) e.Step(0.1f);
  EXPECT_EQ(a->journal, (std::vector<std::string>{"tick@0", "scaled@1"}));
  EXPECT_EQ(b->journal, (std::vector<std::string>{"tick@0"}));
  EXPECT_EQ(e.Routines().Count(), 0u);
}

TEST(Routine, AnErrorEndsOnlyThatRoutineAndIsLogged) {
  Engine e;
  engine::LogCapture log;
  Host* h = MakeHost();
  // Throws in the first step, when Ticks has two entries still to write; both must come, and the
  // error must not leave Step.
  h->StartRoutine(h->FailsNextFrame());
  h->StartRoutine(h->Ticks(3));
  for (int i = 0; i < 3; ++i) e.Step(0.1f);
  EXPECT_EQ(h->journal, (std::vector<std::string>{"tick@0", "tick@1", "tick@2"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Routine: ended by an error: boom"), 1);
  EXPECT_EQ(e.Routines().Count(), 0u);
}

TEST(Routine, EndOfFrameWaitResumesAfterLateUpdateOfTheSameFrame) {
  Engine e;
  Host* h = MakeHost();
  e.Step(0.1f);
  // Frame 1 is already over, so the next end of a frame is that of frame 2.
  h->StartRoutine(h->EndOfFrame());
  EXPECT_TRUE(h->journal.empty());
  e.Step(0.1f);
  EXPECT_EQ(h->journal, (std::vector<std::string>{"eof@2"}));
}

TEST(Routine, StartingOnAnInactiveObjectIsRefused) {
  Engine e;
  Host* h = MakeHost();
  h->GetGameObject()->SetActive(false);
  // Calling Ticks makes the Routine but runs none of its body, as the empty journal shows once the
  // start is refused.
  EXPECT_FALSE(h->StartRoutine(h->Ticks(2)));
  EXPECT_TRUE(h->journal.empty());
}

}  // namespace
