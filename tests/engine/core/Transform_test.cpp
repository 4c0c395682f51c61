/*
 * Checks how a Transform turns Euler angles into rotations, combines its pose with its parents',
 * orders its children and stamps its changes. The conversion tests call the free functions
 * directly; the others declare an Engine first and then build small trees with GameObject::Create,
 * which takes no engine argument. Poses are compared in two ways: within a tolerance where the
 * expected value is worked out by hand, and exactly where a rotation worked out late must equal
 * one worked out at once. The stamp test applies one change at a time to the middle of a
 * four-level chain and reads the effect at its leaf.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <glm/gtc/epsilon.hpp>

#include "engine/Engine.h"

using engine::Engine;
using engine::GameObject;
using engine::Transform;

namespace {

// The tolerance is absolute and applies to each component, so it also bounds angles in degrees. A
// failure is reported without ending the test, so a loop goes on to its next case.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
      << ", " << b.z << ")";
}

TEST(Transform, EulerAnglesRoundTripInZeroTo360) {
  // Angles are compared as a triple, not as a rotation, so QuatToEuler has to pick the matching
  // one of several equal triples: {0, 180, 0} is the same turn as {180, 0, 180}. Each x here is
  // less than 90 degrees from zero, counting 350 as -10.
  const glm::vec3 cases[] = {{0, 0, 0},    {0, 90, 0},  {0, 270, 0},   {30, 45, 10},
                             {350, 10, 0}, {0, 180, 0}, {80, 200, 300}};
  for (const glm::vec3& c : cases)
    ExpectNear(engine::QuatToEuler(engine::EulerToQuat(c)), c, "euler");
  // Negative input comes back wrapped.
  ExpectNear(engine::QuatToEuler(engine::EulerToQuat({0, -90, 0})), {0, 270, 0}, "wrap");
}

// Zero angles skip their sine and cosine; the rotation must stay the product of the three
// axis turns bit for bit, a negative zero included.
TEST(Transform, EulerToQuatIsTheProductOfTheAxisTurnsBitForBit) {
  const glm::vec3 cases[] = {{0, 0, 0},    {0, 137.5f, 0}, {-0.f, 90, 0}, {0, -0.f, 0},
                             {0, 0, -0.f}, {12, 0, 0},     {0, 0, 300},   {30, 45, 10}};
  for (const glm::vec3& c : cases) {
    const glm::vec3 r = glm::radians(c);
    // The rightmost factor acts on a vector first: roll about Z, then pitch about X, then yaw
    // about Y. Another order gives another rotation once two angles are nonzero, as in {30, 45,
    // 10}.
    const glm::quat expected = glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                                              glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                              glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
    const glm::quat got = engine::EulerToQuat(c);
    // Comparing bytes tells 0 from -0, which == on floats treats as equal.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof(glm::quat)), 0)
        << c.x << ", " << c.y << ", " << c.z;
  }
}

// Euler angles set are turned into the rotation when it is first read; every way of reading
// it, and every change made on top of it, sees EulerToQuat of the angles bit for bit.
TEST(Transform, EulerAnglesSetAreReadAsTheirRotationBitForBit) {
  auto same = [](const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof(glm::quat)) == 0;
  };
  const glm::vec3 angles{10.f, 137.5f, 300.f};
  const glm::quat q = engine::EulerToQuat(angles);
  Engine e;
  Transform* parent = GameObject::Create("p")->GetTransform();
  Transform* child = GameObject::Create("c", parent)->GetTransform();
  child->SetLocalPosition({0, 0, 1});
  // The child is read before the parent, so the parent's new angles must be resolved on the way up
  // from the child.
  parent->SetLocalEulerAngles(angles);
  EXPECT_TRUE(same(child->Rotation(), q * child->LocalRotation())) << "read through a child";
  EXPECT_TRUE(same(parent->LocalRotation(), q));
  // Read first through a point, a matrix, an inverse, a re-parenting and a turn on top.
  const glm::vec3 point = q * glm::vec3(0, 0, 1);
  // The angles are set again before each access, so that no check leans on a rotation an earlier
  // one had worked out.
  parent->SetLocalEulerAngles(angles);
  // Exact equality is possible because the parent is an unscaled root at the origin: the child's
  // position is just its local (0, 0, 1) turned by q.
  EXPECT_EQ(child->Position(), point);
  parent->SetLocalEulerAngles(angles);
  EXPECT_EQ(parent->LocalToWorld(), glm::mat4_cast(q));
  parent->SetLocalEulerAngles(angles);
  EXPECT_EQ(parent->InverseTransformPoint(point), glm::inverse(q) * point);
  parent->SetLocalEulerAngles(angles);
  // The extra turn is multiplied on the right of q, so it is about the transform's own axes, and
  // the product is normalized.
  parent->Rotate({0.f, 5.f, 0.f});
  EXPECT_TRUE(
      same(parent->LocalRotation(), glm::normalize(q * engine::EulerToQuat({0.f, 5.f, 0.f}))));
  // A rotation set afterwards wins over the angles not yet read, and angles set again win.
  parent->SetLocalEulerAngles(angles);
  parent->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  EXPECT_TRUE(same(parent->LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f)));
  parent->SetLocalEulerAngles(angles);
  // q * q differs from q, so angles wrongly kept from the line before would show. The parent is a
  // root, so its world rotation is also its local one.
  parent->SetRotation(q * q);
  EXPECT_TRUE(same(parent->LocalRotation(), glm::normalize(q * q)));
  parent->SetLocalEulerAngles({0.f, 20.f, 0.f});
  parent->SetLocalEulerAngles(angles);
  EXPECT_TRUE(same(parent->LocalRotation(), q));
  Transform* other = GameObject::Create("o")->GetTransform();
  // These angles are still unread when the parent changes below, so SetParent has to take them
  // into account to keep the world rotation.
  child->SetLocalEulerAngles(angles);
  const glm::quat world = parent->Rotation() * q;
  child->SetParent(other, true);
  const glm::quat kept = child->Rotation();
  // q and -q are the same rotation, hence the absolute value. The local rotation is recomputed for
  // the new parent, so only closeness is asked for.
  EXPECT_NEAR(std::abs(glm::dot(kept, world)), 1.f, 1e-6f) << "kept through a re-parenting";
}

TEST(Transform, YawOfNinetyTurnsForwardToPlusX) {
  Engine e;
  Transform* t = GameObject::Create("t")->GetTransform();
  t->SetEulerAngles({0, 90, 0});
  ExpectNear(t->Forward(), {1, 0, 0}, "forward");
}

TEST(Transform, WorldAndLocalFollowTheParent) {
  Engine e;
  Transform* parent = GameObject::Create("p")->GetTransform();
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  Transform* child = GameObject::Create("c", parent)->GetTransform();
  child->SetLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved by the
  // parent's (10, 0, 0).
  ExpectNear(child->Position(), {12, 0, 0}, "child world");
  child->SetPosition({10, 4, 0});
  // Taking off the parent's position leaves (0, 4, 0); the yaw does not affect Y, and dividing by
  // the scale of 2 gives (0, 2, 0).
  ExpectNear(child->LocalPosition(), {0, 2, 0}, "child local");
  ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3}, "inv");
  ExpectNear(child->LossyScale(), {2, 2, 2}, "scale");
}

TEST(Transform, SetParentKeepsWorldPlacementWhenAsked) {
  Engine e;
  Transform* parent = GameObject::Create("p")->GetTransform();
  parent->SetPosition({5, 0, 5});
  parent->SetEulerAngles({0, 180, 0});
  Transform* child = GameObject::Create("c")->GetTransform();
  child->SetPosition({1, 1, 1});
  // The offset (-4, 1, -4) from the parent, with its half turn undone, makes the local position
  // (4, 1, 4).
  child->SetParent(parent, true);
  ExpectNear(child->Position(), {1, 1, 1}, "kept");
  // With false the local values stay, so the child jumps to (4, 1, 4) in the world; for a root the
  // two positions are the same.
  child->SetParent(nullptr, false);
  ExpectNear(child->Position(), child->LocalPosition(), "root");
}

TEST(Transform, RotateAroundAPointMovesAndTurns) {
  Engine e;
  Transform* t = GameObject::Create("t")->GetTransform();
  t->SetPosition({0, 0, 2});
  t->RotateAround({0, 0, 0}, {0, 1, 0}, 90.f);
  ExpectNear(t->Position(), {2, 0, 0}, "position");
  ExpectNear(t->EulerAngles(), {0, 90, 0}, "rotation");
}

TEST(Transform, SiblingOrderCanBeReadAndChanged) {
  Engine e;
  Transform* root = GameObject::Create("root")->GetTransform();
  Transform* a = GameObject::Create("a", root)->GetTransform();
  Transform* b = GameObject::Create("b", root)->GetTransform();
  Transform* c = GameObject::Create("c", root)->GetTransform();
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  // The order goes from a, b, c to b, c, a, and the move of c to index 0 then makes it c, b, a.
  a->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(root->GetChild(2), a);
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), c);
  EXPECT_EQ(root->Find("b"), b);
  GameObject::Create("deep", b);
  EXPECT_NE(root->Find("b/deep"), nullptr);
  EXPECT_EQ(root->Find("b/none"), nullptr);
}

}  // namespace

// Every change of a transform's pose or parent moves the change stamp of it and of every
// transform below it; reading, or moving a sibling, does not.
TEST(Transform, ChangesMoveTheWorldChangeStampOfEverythingBelow) {
  struct Change {
    const char* what;
    void (*apply)(Transform& top, Transform& other);
  };
  // Leaving root for the top level does not alter top's world placement, since root sits untouched
  // at its defaults, yet the stamp must still move.
  const Change changes[] = {
      {"local position",
       [](Transform& t, Transform&) {
         t.SetLocalPosition({1.f, 2.f, 3.f});
       }},
      {"local rotation",
       [](Transform& t, Transform&) { t.SetLocalRotation(glm::quat(0.f, 0.f, 1.f, 0.f)); }},
      {"local Euler angles",
       [](Transform& t, Transform&) {
         t.SetLocalEulerAngles({0, 90, 0});
       }},
      {"local scale", [](Transform& t, Transform&) { t.SetLocalScale(glm::vec3(2.f)); }},
      {"world position",
       [](Transform& t, Transform&) {
         t.SetPosition({4.f, 0.f, 0.f});
       }},
      {"world rotation",
       [](Transform& t, Transform&) { t.SetRotation(glm::quat(0.f, 1.f, 0.f, 0.f)); }},
      {"world Euler angles",
       [](Transform& t, Transform&) {
         t.SetEulerAngles({10, 0, 0});
       }},
      {"translate",
       [](Transform& t, Transform&) {
         t.Translate({0.f, 1.f, 0.f});
       }},
      {"rotate",
       [](Transform& t, Transform&) {
         t.Rotate({0.f, 5.f, 0.f});
       }},
      {"rotate around",
       [](Transform& t, Transform&) {
         t.RotateAround({1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, 30.f);
       }},
      {"re-parented", [](Transform& t, Transform& other) { t.SetParent(&other); }},
      {"re-parented to the root", [](Transform& t, Transform&) { t.SetParent(nullptr); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    engine::Engine e;
    GameObject* root = GameObject::Create("root");
    GameObject* top = GameObject::Create("top", root->GetTransform());
    GameObject* child = GameObject::Create("child", top->GetTransform());
    GameObject* leaf = GameObject::Create("leaf", child->GetTransform());
    GameObject* sibling = GameObject::Create("sibling", root->GetTransform());
    Transform* leafT = leaf->GetTransform();
    const uint64_t before = leafT->WorldChangeStamp();
    // The clock is an upper bound for stamps already given out.
    EXPECT_LE(before, Transform::TransformClock());
    // Reading and moving something beside it leave the stamp alone.
    (void)leafT->Position();
    (void)leafT->Rotation();
    sibling->GetTransform()->SetLocalPosition({9.f, 9.f, 9.f});
    EXPECT_EQ(leafT->WorldChangeStamp(), before);
    // The change is made two levels above the leaf, and the sibling serves as the new parent in
    // the re-parenting case.
    c.apply(*top->GetTransform(), *sibling->GetTransform());
    EXPECT_GT(leafT->WorldChangeStamp(), before);
    EXPECT_GT(top->GetTransform()->ChangeStamp(), before);
    // The child's own stamp stays old, so the leaf's WorldChangeStamp has to take in its
    // ancestors' stamps when it is asked.
    EXPECT_LE(child->GetTransform()->ChangeStamp(), before)
        << "found up the chain, not pushed down";
  }
}
