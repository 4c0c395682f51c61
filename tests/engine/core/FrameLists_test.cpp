// The world's per-frame lists: the frame loops walk only the components not started yet and
// those whose type may have an Update or LateUpdate, and GetComponent finds the interface
// kinds by their role bit. Whatever way a component is made, none of its hooks is skipped,
// and a lookup by role never answers with a sibling kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Engine;
using engine::GameObject;

namespace {

constexpr float kFrame = 1.f / 60.f;

std::vector<std::string>* gJournal = nullptr;
void Note(const std::string& what) {
  if (gJournal != nullptr) gJournal->push_back(what);
}

// Update declared in a base, inherited by the type that is added.
class UpdatingBase : public engine::Component {
 public:
  void Update() override { Note("base.Update"); }
};
class InheritsUpdate : public UpdatingBase {};

// Hooks overridden privately: invisible from outside the class.
class PrivateHooks : public engine::Component {
 private:
  void Update() override { Note("private.Update"); }
  void LateUpdate() override { Note("private.LateUpdate"); }
};

// Only a LateUpdate.
class LateOnly : public engine::Component {
 public:
  void LateUpdate() override { Note("late.LateUpdate"); }
};

// Starts disabled components later, when they are enabled.
class StartNote : public engine::Component {
 public:
  void Start() override { Note("start.Start"); }
};

class FrameLists : public ::testing::Test {
 protected:
  FrameLists() { gJournal = &journal_; }
  ~FrameLists() override { gJournal = nullptr; }
  std::vector<std::string> journal_;
};

TEST_F(FrameLists, HooksRunWhereverTheTypeDeclaresThemAndHoweverTheComponentIsMade) {
  Engine e;
  GameObject* go = GameObject::Create("a");
  go->AddComponent<InheritsUpdate>();
  go->AddComponent<PrivateHooks>();
  go->AddComponent<LateOnly>();
  // Made without MakeComponent: keeps every hook.
  go->AttachComponent(std::make_unique<InheritsUpdate>());
  e.Step(kFrame);
  EXPECT_EQ(journal_, (std::vector<std::string>{"base.Update", "private.Update", "base.Update",
                                                "private.LateUpdate", "late.LateUpdate"}));
}

TEST_F(FrameLists, ComponentThatCannotStartYetStartsOnTheFrameItCan) {
  Engine e;
  GameObject* go = GameObject::Create("a");
  auto* late = go->AddComponent<StartNote>();
  late->SetEnabled(false);
  GameObject* inactive = GameObject::Create("b");
  inactive->SetActive(false);
  inactive->AddComponent<StartNote>();
  e.Step(kFrame);
  EXPECT_TRUE(journal_.empty());
  late->SetEnabled(true);
  e.Step(kFrame);
  inactive->SetActive(true);
  e.Step(kFrame);
  e.Step(kFrame);
  EXPECT_EQ(journal_, (std::vector<std::string>{"start.Start", "start.Start"}));
}

TEST_F(FrameLists, DestroyedComponentLeavesEveryList) {
  Engine e;
  GameObject* go = GameObject::Create("a");
  auto* updater = go->AddComponent<PrivateHooks>();
  go->AddComponent<StartNote>()->SetEnabled(false);  // stays unstarted
  e.Step(kFrame);
  journal_.clear();
  engine::Object::Destroy(updater);
  e.Step(kFrame);  // still updated on the frame it is destroyed
  e.Step(kFrame);
  engine::Object::Destroy(go);
  e.Step(kFrame);
  e.Step(kFrame);
  EXPECT_EQ(journal_, (std::vector<std::string>{"private.Update", "private.LateUpdate"}));
}

TEST(ComponentRoles, LookupByRoleAnswersTheKindAskedFor) {
  Engine e;
  GameObject* go = GameObject::Create("widget");
  auto* rect = go->AddComponent<engine::RectTransform>();
  auto* text = go->AddComponent<engine::Text>();
  auto* image = go->AddComponent<engine::Image>();
  EXPECT_EQ(go->GetComponent<engine::RectTransform>(), rect);
  // Graphic is the role; Image and Text share it and are told apart by type.
  EXPECT_EQ(go->GetComponent<engine::Graphic>(), text);
  EXPECT_EQ(go->GetComponent<engine::Image>(), image);
  EXPECT_EQ(go->GetComponent<engine::Text>(), text);
  EXPECT_EQ(go->GetComponent<engine::CanvasGroup>(), nullptr);
  EXPECT_TRUE(image->HasRole(engine::ComponentRole::Graphic));
  EXPECT_FALSE(image->HasRole(engine::ComponentRole::Selectable));
}

}  // namespace
