// Faults found by reading the frame loop, the world's lists and the interface walk. Each test
// fails today and is disabled so the suite stays green; the owner of the code enables it with
// the fix. What each one expects is written in its name and its comments.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestScene.h"

using engine::Engine;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Transform;

namespace {

constexpr float kFrame = 1.f / 60.f;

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

// A destroy hook that adds to the tree being destroyed: what it adds must not outlive the
// tree (DestroyNow collects the subtree and its components before the hooks run, clears only
// those tokens, and Compact later frees the dead object together with what was added, while
// the world's lists still hold the addition: a use after free once the dead are compacted).
TEST(WorldReview, WhatADestroyHookAddsToItsDyingTreeDiesWithIt) {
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
// a trail or an effect would): the child either survives at the root or goes, but a dead
// object must not stay in Roots() (its memory is freed at the next compaction, and the next
// scene change walks the roots).
TEST(WorldReview, ChildDetachedByItsDyingParentIsNotLeftDeadAmongTheRoots) {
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
  EXPECT_EQ(childRef.IsLive(), childAmongRoots);
}

// The walk keeps a rectangle's matrix while its Transform's stamp and its parent's matrix
// version are the ones it was made from; a walk of the rectangle as a root canvas replaces
// the matrix but leaves the stamp and parent version of the walk before. A nested canvas that
// becomes a root (its outer canvas removed) and then nested again (a canvas added back, which
// moves no Transform) then keeps the root matrix: it and everything below it draw in the
// wrong place. Suggested fix: the root branch of UiSystem::Walk also clears
// walkParentVersion_ (0 is never a parent's version).
TEST(UiSystemReview, NestedCanvasDrawsInPlaceAfterItsOuterCanvasGoesAndComesBack) {
  testing_support::UiTestScene scene;
  engine::RectTransform* nested = scene.Widget("Nested", scene.Root(), {40, -60}, {300, 200});
  nested->GetGameObject()->AddComponent<engine::Canvas>();
  scene.MakeImage("Inside", {10, 20}, {50, 50}, nested->GetTransform());
  scene.Step();
  Object::Destroy(scene.canvas);  // the nested canvas is a root from now on
  scene.Step();
  scene.Step();
  scene.root->AddComponent<engine::Canvas>();  // nested again
  scene.Step();
  const std::vector<engine::UiDrawItem>& list =
      scene.engine.GetSystem<engine::UiSystem>()->DrawList();
  ASSERT_EQ(list.size(), 1u);
  auto* rect = list[0].graphic->GetGameObject()->GetComponent<engine::RectTransform>();
  EXPECT_EQ(list[0].localToCanvas, rect->LocalToCanvas());
}

}  // namespace
