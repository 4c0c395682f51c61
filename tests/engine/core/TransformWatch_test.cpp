#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/TransformWatch.h"

using engine::Engine;
using engine::GameObject;
using engine::Transform;
using engine::TransformWatch;

namespace {

// The names of the transforms listed since the last call, sorted.
std::vector<std::string> Changed(TransformWatch& watch) {
  std::vector<Transform*> changed;
  watch.TakeChanged(changed);
  std::vector<std::string> names;
  for (Transform* t : changed) names.push_back(t->GetGameObject()->Name());
  std::sort(names.begin(), names.end());
  return names;
}

using Names = std::vector<std::string>;

// root > mid > leaf (marked), root > other; far apart.
struct Tree {
  Transform* root = GameObject::Create("root")->GetTransform();
  Transform* mid = GameObject::Create("mid", root)->GetTransform();
  Transform* leaf = GameObject::Create("leaf", mid)->GetTransform();
  Transform* other = GameObject::Create("other", root)->GetTransform();
  Transform* far = GameObject::Create("far")->GetTransform();
};

}  // namespace

// Only a transform with a mark on it or below it is listed, once however often it changes,
// and every kind of change lists it.
TEST(TransformWatch, ListsTheChangedTransformsAtOrAboveAMarkOnce) {
  Engine e;
  Tree t;
  TransformWatch watch;
  watch.Watch(*t.leaf);
  EXPECT_EQ(Changed(watch), Names{});
  t.other->SetLocalPosition({1.f, 0.f, 0.f});
  t.far->SetLocalPosition({1.f, 0.f, 0.f});
  EXPECT_EQ(Changed(watch), Names{}) << "nothing marked at or below them";
  t.leaf->SetLocalPosition({1.f, 0.f, 0.f});
  t.leaf->SetLocalPosition({2.f, 0.f, 0.f});
  t.root->SetLocalEulerAngles({0.f, 90.f, 0.f});
  EXPECT_EQ(Changed(watch), (Names{"leaf", "root"}));
  EXPECT_EQ(Changed(watch), Names{}) << "taken";
  t.mid->SetLocalScale(glm::vec3(2.f));
  t.mid->SetLocalRotation(glm::quat(0.f, 0.f, 1.f, 0.f));
  t.leaf->Rotate({0.f, 10.f, 0.f});
  EXPECT_EQ(Changed(watch), (Names{"leaf", "mid"}));
  EXPECT_EQ(TransformWatch::WatchedBelow(*t.root), 1u);
  EXPECT_EQ(TransformWatch::OwnMarks(*t.root), 0u);
  EXPECT_EQ(TransformWatch::OwnMarks(*t.leaf), 1u);
  watch.Unwatch(*t.leaf);
  t.leaf->SetLocalPosition({3.f, 0.f, 0.f});
  t.root->SetLocalPosition({3.f, 0.f, 0.f});
  EXPECT_EQ(Changed(watch), Names{}) << "no mark left";
}

// The marks go with a transform that is re-parented: its new ancestors are watched, its old
// ones no longer (but for other marks under them).
TEST(TransformWatch, MarksFollowReparenting) {
  for (const bool worldPositionStays : {true, false}) {
    SCOPED_TRACE(worldPositionStays ? "world position stays" : "local values stay");
    Engine e;
    Tree t;
    TransformWatch watch;
    watch.Watch(*t.leaf);
    watch.Watch(*t.other);
    t.leaf->SetParent(t.far, worldPositionStays);
    EXPECT_EQ(Changed(watch), Names{"leaf"});
    t.far->SetLocalPosition({0.f, 1.f, 0.f});
    t.mid->SetLocalPosition({0.f, 1.f, 0.f});
    t.root->SetLocalPosition({0.f, 1.f, 0.f});
    EXPECT_EQ(Changed(watch), (Names{"far", "root"})) << "root still has `other` below it";
    EXPECT_EQ(TransformWatch::WatchedBelow(*t.root), 1u);
    EXPECT_EQ(TransformWatch::WatchedBelow(*t.far), 1u);
    t.leaf->SetParent(nullptr, worldPositionStays);
    watch.Unwatch(*t.other);
    EXPECT_EQ(Changed(watch), Names{"leaf"});
    t.far->SetLocalPosition({0.f, 2.f, 0.f});
    t.root->SetLocalPosition({0.f, 2.f, 0.f});
    EXPECT_EQ(Changed(watch), Names{});
    watch.Unwatch(*t.leaf);
  }
}

// A listed transform that is destroyed leaves the list (it would be read after it is freed).
TEST(TransformWatch, ADestroyedTransformLeavesTheList) {
  Engine e;
  Tree t;
  TransformWatch watch;
  watch.Watch(*t.leaf);
  t.leaf->SetLocalPosition({1.f, 0.f, 0.f});
  t.mid->SetLocalPosition({1.f, 0.f, 0.f});
  watch.Unwatch(*t.leaf);               // as a collider leaves when its object goes
  e.GetWorld().DestroyNonPersistent();  // destroys and frees every object at once
  std::vector<Transform*> changed;
  watch.TakeChanged(changed);
  EXPECT_TRUE(changed.empty()) << "the listed transforms are gone";
}
