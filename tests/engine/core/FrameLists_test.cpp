// The world's per-frame lists: the frame loops walk only the components not started yet and
// those whose type may have an Update or LateUpdate, and GetComponent finds the interface
// kinds by their role bit. Whatever way a component is made, none of its hooks is skipped,
// and a lookup by role never answers with a sibling kind.
#include <gtest/gtest.h>

#include <functional>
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

// Notes its Start under a name, then runs what it was given.
class NamedStart : public engine::Component {
 public:
  NamedStart(std::string name, std::function<void()> then = {})
      : name_(std::move(name)), then_(std::move(then)) {}
  void Start() override {
    Note(name_ + ".Start");
    if (then_) then_();
  }
  void Update() override { Note(name_ + ".Update"); }

 private:
  std::string name_;
  std::function<void()> then_;
};

// Notes, when destroyed, what the searches still find of the objects destroyed before it.
class FindsOnDestroy : public engine::Component {
 public:
  void OnDestroy() override {
    Note(std::string("find:") + (GameObject::Find("first") ? "first" : "-"));
    Note(std::string("tag:") + (GameObject::FindWithTag("Doomed") ? "doomed" : "-"));
    Note(std::string("type:") +
         (GetGameObject()->GetWorld().FindObjectOfType<StartNote>() ? "start" : "-"));
  }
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

TEST_F(FrameLists, StartThatActivatesOthersStartsThoseAfterItThisFrameAndTheRestNext) {
  Engine e;
  GameObject* early = GameObject::Create("early");
  early->SetActive(false);
  early->AddComponent<NamedStart>("early");
  GameObject* late = nullptr;
  GameObject* starter = GameObject::Create("starter");
  starter->AddComponent<NamedStart>("starter", [&] {
    early->SetActive(true);  // before the starter in creation order: next frame
    late->SetActive(true);   // after it: this frame
    GameObject::Create("added")->AddComponent<NamedStart>("added");  // added now: next frame
  });
  late = GameObject::Create("late");
  late->SetActive(false);
  late->AddComponent<NamedStart>("late");
  e.Step(kFrame);
  EXPECT_EQ(journal_, (std::vector<std::string>{"starter.Start", "late.Start", "starter.Update",
                                                "late.Update"}));
  journal_.clear();
  e.Step(kFrame);
  EXPECT_EQ(journal_, (std::vector<std::string>{"early.Start", "added.Start", "early.Update",
                                                "starter.Update", "late.Update", "added.Update"}));
}

TEST_F(FrameLists, ComponentDeactivatedBeforeItsStartStartsWhenItIsBackAndNeverTwice) {
  Engine e;
  GameObject* go = GameObject::Create("a");
  go->AddComponent<NamedStart>("a");
  go->SetActive(false);
  go->SetActive(true);
  go->SetActive(false);
  e.Step(kFrame);
  EXPECT_TRUE(journal_.empty());
  go->SetActive(true);
  go->SetActive(false);
  go->SetActive(true);
  e.Step(kFrame);
  go->SetActive(false);
  go->SetActive(true);
  e.Step(kFrame);
  EXPECT_EQ(journal_, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
}

TEST_F(FrameLists, ManyDestroyedInOneFrameLeaveTheOthersInCreationOrder) {
  Engine e;
  std::vector<GameObject*> all;
  for (int i = 0; i < 8; ++i) {
    all.push_back(GameObject::Create("o" + std::to_string(i)));
    all.back()->AddComponent<NamedStart>(std::to_string(i));
  }
  GameObject::Create("child", all[5]->GetTransform())->AddComponent<NamedStart>("5c");
  e.Step(kFrame);
  for (int i : {0, 3, 4, 5}) engine::Object::Destroy(all[i]);
  e.Step(kFrame);
  EXPECT_EQ(e.GetWorld().ObjectCount(), 4u);
  journal_.clear();
  e.Step(kFrame);
  EXPECT_EQ(journal_, (std::vector<std::string>{"1.Update", "2.Update", "6.Update", "7.Update"}));
  GameObject::Create("new")->AddComponent<NamedStart>("new");
  e.Step(kFrame);
  EXPECT_EQ(journal_.back(), "new.Update");
  // Enough at once that the lists are compacted in the same frame.
  std::vector<engine::Ref<GameObject>> bulk;
  for (int i = 0; i < 300; ++i) {
    bulk.emplace_back(GameObject::Create("bulk"));
    bulk.back()->AddComponent<NamedStart>("bulk");
  }
  e.Step(kFrame);
  for (auto& b : bulk) engine::Object::Destroy(b.Get());
  engine::Object::Destroy(all[6]);
  e.Step(kFrame);
  EXPECT_EQ(e.GetWorld().ObjectCount(), 4u);
  EXPECT_EQ(GameObject::Find("bulk"), nullptr);
  journal_.clear();
  e.Step(kFrame);
  EXPECT_EQ(journal_, (std::vector<std::string>{"1.Update", "2.Update", "7.Update", "new.Update"}));
}

TEST_F(FrameLists, DestroyHookSearchesDoNotFindWhatTheSameFlushDestroyedBefore) {
  Engine e;
  GameObject* first = GameObject::Create("first");
  first->SetTag("Doomed");
  first->AddComponent<StartNote>();
  GameObject* second = GameObject::Create("second");
  second->AddComponent<FindsOnDestroy>();
  e.Step(kFrame);
  journal_.clear();
  EXPECT_NE(e.GetWorld().FindObjectOfType<StartNote>(), nullptr);  // an answer to keep
  engine::Ref<GameObject> firstRef(first);
  engine::Object::Destroy(first);
  engine::Object::Destroy(second);
  e.Step(kFrame);
  EXPECT_FALSE(firstRef.IsLive());
  EXPECT_EQ(journal_, (std::vector<std::string>{"find:-", "tag:-", "type:-"}));
  EXPECT_EQ(e.GetWorld().ObjectCount(), 0u);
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
