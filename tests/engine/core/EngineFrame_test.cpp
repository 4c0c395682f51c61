// One frame runs its phases in the order the game relies on: a pending scene load (its
// objects created with their creation hooks), Start, input, the fixed steps, Update, routines,
// tweens, LateUpdate, end-of-frame routines, destruction, then the late-frame systems.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

using engine::Engine;
using engine::GameObject;

namespace {

using Journal = std::vector<std::string>;

// Notes each phase a system takes part in.
class PhaseSystem : public engine::System {
 public:
  explicit PhaseSystem(Journal& journal) : journal_(journal) {}
  void SampleInput() override { journal_.push_back("input"); }
  // Game code inside a fixed step reads the step, not the frame, as its delta time.
  void FixedStep(float /*dt*/) override {
    journal_.push_back("fixed " + std::to_string(engine::Time::DeltaTime()));
  }
  void AdvanceTweens() override { journal_.push_back("tweens"); }
  void LateFrame() override { journal_.push_back("late frame"); }

 private:
  Journal& journal_;
};

// Notes its hooks; destroys its own object in its first Update.
class PhaseProbe : public engine::Component {
 public:
  explicit PhaseProbe(Journal& journal) : journal_(journal) {}
  void Awake() override { journal_.push_back("awake"); }
  void OnEnable() override { journal_.push_back("enable"); }
  void Start() override { journal_.push_back("start"); }
  void Update() override {
    journal_.push_back("update");
    Destroy(GetGameObject());
  }
  void LateUpdate() override { journal_.push_back("late update"); }
  void OnDisable() override { journal_.push_back("disable"); }
  void OnDestroy() override { journal_.push_back("destroy"); }

 private:
  Journal& journal_;
};

// Hosts the routines; its own hooks note nothing.
class RoutineHost : public engine::Component {
 public:
  engine::Routine NoteNextFrame(Journal* journal) {
    co_await engine::NextFrame();
    journal->push_back("routine");
  }
  engine::Routine NoteAtEndOfFrame(Journal* journal) {
    co_await engine::WaitForEndOfFrame();
    journal->push_back("end of frame");
  }
};

TEST(Engine, OneFrameRunsItsPhasesInOrder) {
  Journal journal;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  e.AddSystem(std::make_unique<PhaseSystem>(journal));
  e.Scenes().SetLoader([&journal](const std::string& name) {
    journal.push_back("load " + name);
    GameObject::Create("probe")->AddComponent<PhaseProbe>(journal);
    return true;
  });
  auto* host = GameObject::Create("host")->AddComponent<RoutineHost>();
  engine::Object::DontDestroyOnLoad(host->GetGameObject());
  host->StartRoutine(host->NoteNextFrame(&journal));
  host->StartRoutine(host->NoteAtEndOfFrame(&journal));
  e.Scenes().LoadScene("Next");

  e.Step(0.05f);  // two fixed steps of 0.02 s, 0.01 s left over
  const std::string fixed = "fixed " + std::to_string(engine::kFixedDeltaTime);
  EXPECT_EQ(journal, (Journal{"load Next", "awake", "enable", "start", "input", fixed, fixed,
                              "update", "routine", "tweens", "late update", "end of frame",
                              "disable", "destroy", "late frame"}));
  EXPECT_EQ(GameObject::Find("probe"), nullptr);
}

}  // namespace
