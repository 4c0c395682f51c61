#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "support/HookRecorder.h"

using engine::Engine;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Transform;
using testing_support::HookRecorder;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Runs a callback from its Update, once per frame.
class OnUpdate : public engine::Component {
 public:
  explicit OnUpdate(std::function<void()> fn) : fn_(std::move(fn)) {}
  void Update() override { fn_(); }

 private:
  std::function<void()> fn_;
};

TEST(World, HooksRunInFrameOrder) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  GameObject* go = GameObject::Create("a");
  go->AddComponent<HookRecorder>(j, "a");
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  e.Step(kFrame);
  e.Step(kFrame);
  engine::Object::Destroy(go);
  e.Step(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                         "a.LateUpdate", "a.Update", "a.LateUpdate", "a.Update",
                                         "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST(World, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  bool added = false;
  GameObject::Create("spawner")->AddComponent<OnUpdate>([&] {
    if (added) return;
    added = true;
    GameObject::Create("late")->AddComponent<HookRecorder>(j, "late");
  });
  e.Step(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  e.Step(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                         "late.LateUpdate"}));
}

TEST(World, StartAndUpdateFollowCreationOrder) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  GameObject::Create("b")->AddComponent<HookRecorder>(j, "b");
  GameObject::Create("a")->AddComponent<HookRecorder>(j, "a");
  j.clear();
  e.Step(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"b.Start", "a.Start", "b.Update", "a.Update",
                                         "b.LateUpdate", "a.LateUpdate"}));
}

TEST(World, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
  Engine e;
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  Ref<GameObject> parentRef(parent);
  Ref<GameObject> childRef(child);
  bool liveDuringFrame = false;
  GameObject::Create("killer")->AddComponent<OnUpdate>([&] {
    if (!parentRef) return;
    engine::Object::Destroy(parentRef.Get());
    liveDuringFrame = parentRef.IsLive() && childRef.IsLive();
  });
  e.Step(kFrame);
  EXPECT_TRUE(liveDuringFrame);
  EXPECT_FALSE(parentRef.IsLive());
  EXPECT_FALSE(childRef.IsLive());
  EXPECT_EQ(e.GetWorld().ObjectCount(), 1u);
}

TEST(World, DelayedDestroyCountsScaledTime) {
  Engine e;
  Ref<GameObject> go(GameObject::Create("timed"));
  engine::Object::Destroy(go.Get(), 0.5f);
  for (int i = 0; i < 20; ++i) e.Step(0.02f);  // 0.4 s
  EXPECT_TRUE(go.IsLive());
  engine::Time::SetTimeScale(0.f);
  for (int i = 0; i < 20; ++i) e.Step(0.02f);
  EXPECT_TRUE(go.IsLive());
  engine::Time::SetTimeScale(1.f);
  for (int i = 0; i < 5; ++i) e.Step(0.02f);
  EXPECT_FALSE(go.IsLive());
}

TEST(World, DeactivationRunsDisableOverTheSubtreeAndSkipsUpdates) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->GetTransform());
  child->AddComponent<HookRecorder>(j, "child");
  e.Step(kFrame);
  j.clear();
  root->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  e.Step(kFrame);
  root->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

TEST(World, AwakeWaitsUntilTheObjectIsFirstActive) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  GameObject* go = GameObject::Create("hidden");
  go->SetActive(false);
  go->AddComponent<HookRecorder>(j, "h");
  e.Step(kFrame);
  EXPECT_TRUE(j.empty());
  go->SetActive(true);
  e.Step(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.Start", "h.Update",
                                         "h.LateUpdate"}));

  // One that never woke is destroyed without a hook.
  j.clear();
  GameObject* never = GameObject::Create("never");
  never->SetActive(false);
  never->AddComponent<HookRecorder>(j, "n");
  engine::Object::Destroy(never);
  e.Step(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"h.Update", "h.LateUpdate"}));
}

TEST(World, AwakeBatchRunsHooksAfterTheWholeTreeExists) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  {
    engine::World::AwakeBatch batch(e.GetWorld());
    GameObject* a = GameObject::Create("a");
    a->AddComponent<HookRecorder>(j, "a");
    GameObject::Create("b", a->GetTransform())->AddComponent<HookRecorder>(j, "b");
    EXPECT_TRUE(j.empty());
  }
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST(World, FindsByNameTagAndTypeAmongActiveObjectsOnly) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  GameObject* a = GameObject::Create("same");
  a->SetTag("Gold");
  GameObject* b = GameObject::Create("same");
  b->SetTag("Gold");
  b->AddComponent<HookRecorder>(j, "b");
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("same"), b);
  EXPECT_EQ(GameObject::FindWithTag("Gold"), b);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Gold").size(), 1u);
  EXPECT_FALSE(GameObject::Find("gold") != nullptr);
  EXPECT_EQ(e.GetWorld().FindObjectOfType<HookRecorder>(), b->GetComponent<HookRecorder>());
  b->SetActive(false);
  EXPECT_EQ(e.GetWorld().FindObjectOfType<HookRecorder>(), nullptr);
  EXPECT_NE(e.GetWorld().FindObjectOfType<HookRecorder>(true), nullptr);

  // All of a type: those on active objects, or every one, in creation order.
  b->SetActive(true);
  auto* onB = b->GetComponent<HookRecorder>();
  auto* onA = a->AddComponent<HookRecorder>(j, "a");
  auto* onC = GameObject::Create("c")->AddComponent<HookRecorder>(j, "c");
  EXPECT_EQ(e.GetWorld().FindObjectsOfType<HookRecorder>(), (std::vector<HookRecorder*>{onB, onC}));
  EXPECT_EQ(e.GetWorld().FindObjectsOfType<HookRecorder>(true),
            (std::vector<HookRecorder*>{onB, onA, onC}));
}

TEST(World, FoundTypeFollowsActivationParentsAdditionsAndDestruction) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  engine::World& w = e.GetWorld();
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(), nullptr);
  GameObject* parent = GameObject::Create("parent");
  auto* first =
      GameObject::Create("first", parent->GetTransform())->AddComponent<HookRecorder>(j, "1");
  auto* second = GameObject::Create("second")->AddComponent<HookRecorder>(j, "2");
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(), first);
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(), first);  // asked again: the kept answer
  parent->SetActive(false);
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(), second);
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(true), first);
  second->GetTransform()->SetParent(parent->GetTransform());
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(), nullptr);
  parent->SetActive(true);
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(), first);
  engine::Object::Destroy(first->GetGameObject());
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(), first);  // live until the end of the frame
  e.Step(kFrame);
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(), second);
  engine::Object::Destroy(second);
  e.Step(kFrame);
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(), nullptr);
  auto* third = parent->AddComponent<HookRecorder>(j, "3");
  EXPECT_EQ(w.FindObjectOfType<HookRecorder>(), third);
}

TEST(World, ActiveAndEnabledFollowsTheObjectItsParentsAndTheFlag) {
  Engine e;
  GameObject* top = GameObject::Create("top");
  GameObject* mid = GameObject::Create("mid", top->GetTransform());
  GameObject* other = GameObject::Create("other");
  auto* c = GameObject::Create("leaf", mid->GetTransform())->AddComponent<OnUpdate>([] {});
  struct Step {
    std::function<void()> change;
    bool expected;
  };
  const Step steps[] = {
      {[] {}, true},
      {[&] { c->SetEnabled(false); }, false},
      {[&] { top->SetActive(false); }, false},
      {[&] { c->SetEnabled(true); }, false},
      {[&] { top->SetActive(true); }, true},
      {[&] { other->SetActive(false); }, true},
      {[&] { mid->GetTransform()->SetParent(other->GetTransform()); }, false},
      {[&] { other->SetActive(true); }, true},
      {[&] { c->GetGameObject()->SetActive(false); }, false},
      {[&] { c->GetGameObject()->SetActive(true); }, true},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].change();
    EXPECT_EQ(c->IsActiveAndEnabled(), steps[i].expected) << "step " << i;
    EXPECT_EQ(c->IsActiveAndEnabled(), c->Enabled() && c->GetGameObject()->ActiveInHierarchy());
  }
  other->SetActive(false);
  auto* added = GameObject::Create("late", other->GetTransform())->AddComponent<OnUpdate>([] {});
  EXPECT_FALSE(added->IsActiveAndEnabled());
}

// Runs a callback from its OnEnable.
class OnEnableDo : public engine::Component {
 public:
  explicit OnEnableDo(std::function<void()> fn) : fn_(std::move(fn)) {}
  void OnEnable() override { fn_(); }

 private:
  std::function<void()> fn_;
};

TEST(World, EnableHooksThatActivateOrDeactivateOthersNestInsideTheActivation) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  GameObject* other = GameObject::Create("other");
  other->SetActive(false);
  other->AddComponent<HookRecorder>(j, "o");
  GameObject::Create("o.child", other->GetTransform())->AddComponent<HookRecorder>(j, "oc");
  GameObject* gone = GameObject::Create("gone");
  gone->AddComponent<HookRecorder>(j, "g");
  GameObject* root = GameObject::Create("root");
  root->SetActive(false);
  root->AddComponent<HookRecorder>(j, "r");
  root->AddComponent<OnEnableDo>([&] {
    other->SetActive(true);
    gone->SetActive(false);
  });
  GameObject::Create("r.child", root->GetTransform())->AddComponent<HookRecorder>(j, "rc");
  j.clear();
  root->SetActive(true);
  EXPECT_EQ(j,
            (std::vector<std::string>{"r.Awake", "r.OnEnable", "o.Awake", "o.OnEnable", "oc.Awake",
                                      "oc.OnEnable", "g.OnDisable", "rc.Awake", "rc.OnEnable"}));
  j.clear();
  root->SetActive(false);
  EXPECT_EQ(j, (std::vector<std::string>{"r.OnDisable", "rc.OnDisable"}));
}

TEST(World, ComponentsInChildrenFollowSiblingOrder) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  GameObject* root = GameObject::Create("root");
  GameObject* first = GameObject::Create("first", root->GetTransform());
  GameObject* second = GameObject::Create("second", root->GetTransform());
  first->AddComponent<HookRecorder>(j, "1");
  second->AddComponent<HookRecorder>(j, "2");
  second->GetTransform()->SetSiblingIndex(0);
  auto all = root->GetComponentsInChildren<HookRecorder>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->GetGameObject(), second);
  EXPECT_EQ(root->GetComponentInChildren<HookRecorder>()->GetGameObject(), second);
  second->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<HookRecorder>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<HookRecorder>(true).size(), 2u);
}

TEST(World, DestroyingOneComponentKeepsItsObject) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still runs hooks
  Engine e;
  GameObject* go = GameObject::Create("host");
  auto* rec = go->AddComponent<HookRecorder>(j, "r");
  Ref<HookRecorder> ref(rec);
  e.Step(kFrame);
  engine::Object::Destroy(rec);
  e.Step(kFrame);
  EXPECT_FALSE(ref.IsLive());
  EXPECT_EQ(go->GetComponent<HookRecorder>(), nullptr);
  EXPECT_EQ(j.back(), "r.OnDestroy");
}

// Counts its Starts and Updates (the journal outlives the engine).
class Marker : public engine::Component {
 public:
  explicit Marker(int& calls) : calls_(calls) {}
  void Start() override { ++calls_; }
  void Update() override { ++calls_; }

 private:
  int& calls_;
};

// Runs what it was given in its destroy hook.
class OnDestroyDoes : public engine::Component {
 public:
  explicit OnDestroyDoes(std::function<void(GameObject&)> what) : what_(std::move(what)) {}
  void OnDestroy() override { what_(*GetGameObject()); }

 private:
  std::function<void(GameObject&)> what_;
};

// What a destroy hook adds to the tree being destroyed dies with the tree: it never starts
// or updates and no search finds it (left live, it would be freed with its dead owner while
// the world's lists still held it).
TEST(World, WhatADestroyHookAddsToItsDyingTreeDiesWithIt) {
  struct Case {
    const char* what;
    std::function<void(GameObject&, int&)> add;
  };
  const Case cases[] = {
      {"a component on the dying object",
       [](GameObject& dying, int& calls) { dying.AddComponent<Marker>(calls); }},
      {"a child object under the dying object",
       [](GameObject& dying, int& calls) {
         GameObject::Create("late child", dying.GetTransform())->AddComponent<Marker>(calls);
       }},
  };
  for (const Case& c : cases) {
    int calls = 0;
    Engine e;
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<OnDestroyDoes>([&](GameObject& go) { c.add(go, calls); });
    e.Step(kFrame);
    Object::Destroy(doomed);
    e.Step(kFrame);  // destroyed in phase 9; the hook adds
    EXPECT_EQ(e.GetWorld().FindObjectOfType<Marker>(true), nullptr) << c.what;
    e.Step(kFrame);
    e.Step(kFrame);
    EXPECT_EQ(calls, 0) << c.what << ": started and updated on a destroyed object";
  }
}

// A destroy hook that detaches a child of the object being destroyed (to let it live on, as
// a trail or an effect would): the child dies with its parent (its disable hooks have run),
// and no dead object stays in Roots() (its memory is freed at the next compaction, and the
// next scene change walks the roots).
TEST(World, ChildDetachedByItsDyingParentIsNotLeftDeadAmongTheRoots) {
  Engine e;
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  parent->AddComponent<OnDestroyDoes>(
      [child](GameObject&) { child->GetTransform()->SetParent(nullptr); });
  const Ref<GameObject> childRef(child);
  e.Step(kFrame);
  Object::Destroy(parent);
  e.Step(kFrame);
  bool childAmongRoots = false;
  for (Transform* root : e.GetWorld().Roots()) {
    // Dead objects stay allocated until the world compacts, so reading them here is safe.
    EXPECT_NE(root->GetGameObject()->Token()->object, nullptr)
        << root->GetGameObject()->Name() << " is dead but still a root";
    childAmongRoots = childAmongRoots || root->GetGameObject() == child;
  }
  EXPECT_FALSE(childRef.IsLive());
  EXPECT_FALSE(childAmongRoots);
}

}  // namespace
