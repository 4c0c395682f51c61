// Reference fields resolve by path inside their own file: to objects, transforms, components
// (by type, or by ":Type"), into nested template instances and across a scene's roots.
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "engine/platform/Log.h"

using content_test::ContentTest;
using content_test::Marker;
using content_test::Spinner;
using engine::GameObject;
using engine::Transform;

namespace {

using References = ContentTest;

// Gives null when nothing lies at the path. Callers that go straight on to GetTransform() rely on
// the path being there.
GameObject* Child(GameObject* root, const std::string& path) {
  Transform* t = root->GetTransform()->Find(path);
  return t ? t->GetGameObject() : nullptr;
}

TEST_F(References, PathsLeadToObjectsTransformsAndComponents) {
  engine::LogCapture log;
  GameObject* robot = engine::Resources::Instantiate("Robot");
  ASSERT_NE(robot, nullptr);
  EXPECT_TRUE(log.Entries().empty());
  auto* spinner = robot->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  // The field's type decides what a path yields: here the Transform of "Arm/Hand", and in flags
  // the objects themselves.
  EXPECT_EQ(spinner->target.Get(), Child(robot, "Arm/Hand")->GetTransform());
  ASSERT_EQ(spinner->flags.size(), 4u);
  EXPECT_EQ(spinner->flags[0].Get(), Child(robot, "Arm"));
  EXPECT_EQ(spinner->flags[1].Get(), robot);                      // "." is the template's root
  EXPECT_EQ(spinner->flags[2].Get(), Child(robot, "Head/Mesh"));  // inside the nested instance
  EXPECT_FALSE(spinner->flags[3].IsLive());                       // null
  ASSERT_TRUE(spinner->partner.IsLive());
  // The id tells the markers apart: 2 belongs to the nested Mesh, while the Marker on Head has 7,
  // so the path really went down into the instance.
  EXPECT_EQ(spinner->partner->id, 2);
}

TEST_F(References, AnInstanceKeepsItsOwnPathsAndTakesOverridesFromItsFile) {
  GameObject* robot = engine::Resources::Instantiate("Robot");
  ASSERT_NE(robot, nullptr);
  GameObject* head = Child(robot, "Head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->Tag(), "CollectCube");                // from Cube/Cube
  // The instance names a component type its template already has, so the values are merged into
  // that one Marker; its id becomes 7 and no second Marker appears.
  EXPECT_EQ(head->GetComponents<Marker>().size(), 1u);  // overridden, not added
  EXPECT_EQ(head->GetComponent<Marker>()->id, 7);
  // A component the instance adds resolves its paths in the file that wrote it (Robot).
  auto* added = head->GetComponent<Spinner>();
  ASSERT_NE(added, nullptr);
  // "Arm" is a child of the robot's root and not of Head, so this path could not be found from the
  // root of Cube/Cube.
  EXPECT_EQ(added->target.Get(), Child(robot, "Arm")->GetTransform());
  // Children: the template's, then the instance's.
  ASSERT_EQ(head->GetTransform()->ChildCount(), 2);
  EXPECT_EQ(head->GetTransform()->GetChild(0)->GetGameObject()->Name(), "Mesh");
  EXPECT_EQ(head->GetTransform()->GetChild(1)->GetGameObject()->Name(), "Hat");
  EXPECT_EQ(head->GetTransform()->LocalPosition(), glm::vec3(0, 2, 0));
}

TEST_F(References, ReferencesReadAsNotLiveOnceTheirTargetIsDestroyed) {
  GameObject* robot = engine::Resources::Instantiate("Robot");
  auto* spinner = robot->GetComponent<Spinner>();
  engine::Object::Destroy(Child(robot, "Arm"));
  // Destruction is a phase of the frame, so a step has to run before the references are checked.
  engine_.Step(0.016f);
  // The target was the Transform of "Arm/Hand", which goes down with its parent Arm. The root,
  // held by flags[1], is untouched.
  EXPECT_FALSE(spinner->target.IsLive());
  EXPECT_FALSE(spinner->flags[0].IsLive());
  EXPECT_TRUE(spinner->flags[1].IsLive());
}

// Both robots come from one template, so paths have to be resolved for each instance; targets
// stored once in the template would make the second robot point into the first.
TEST_F(References, EachInstanceGetsItsOwnTargets) {
  auto tpl = engine::Resources::Load("Robot");
  ASSERT_NE(tpl, nullptr);
  GameObject* a = engine::Resources::Instantiate(*tpl);
  GameObject* b = engine::Resources::Instantiate(*tpl);
  EXPECT_EQ(a->GetComponent<Spinner>()->target.Get(), Child(a, "Arm/Hand")->GetTransform());
  EXPECT_EQ(b->GetComponent<Spinner>()->target.Get(), Child(b, "Arm/Hand")->GetTransform());
}

struct BadPath {
  const char* field;
  nlohmann::json path;
  const char* message;  // after "Content: [Resources/Test.json] /components/0/"
};

TEST_F(References, BadPathsAreReportedWithThePathAndTheFile) {
  // Arm has a component but no Marker, and Box is a nested instance, so a path can fail in several
  // ways: no such object, no such component, the wrong type, or a bad step inside the instance.
  const char* kTree = R"({"children": [{"name": "Arm", "components": [{"type": "KindsProbe"}]},
                                       {"template": "Cube/Cube", "name": "Box"}]})";
  // In the two list cases the first item is good, which shows that the message points to the
  // failing item, /1, and not to the whole list.
  const BadPath cases[] = {
      {"target", "Arm/Hnd",
       "target: no object at \"Arm/Hnd\" in Resources/Test.json; using an empty reference"},
      {"partner", "Arm", "partner: object \"Arm\" has no Marker; using an empty reference"},
      {"partner", "Arm:KindsProbe",
       "partner: \"Arm:KindsProbe\" is a KindsProbe, not a Marker; using an empty reference"},
      {"partner", "Arm:Mark",
       "partner: unknown component type \"Mark\" in \"Arm:Mark\"; using an empty reference"},
      {"partner", "Box/Meshh:Marker",
       "partner: no object at \"Box/Meshh\" in Resources/Test.json; using an empty reference"},
      {"flags",
       {"Arm", "Arm:Marker"},
       "flags/1: \"Arm:Marker\": a reference to an object takes no \":Type\"; using an empty "
       "reference"},
      {"flags",
       {"Arm", 5},
       "flags/1: expected a path like \"Body/Arm\" or \"Body/Arm:Type\", or null, got 5; using "
       "an empty reference"},
      {"target", true,
       "target: expected a path like \"Body/Arm\" or \"Body/Arm:Type\", or null, got true; "
       "using an empty reference"},
  };
  for (const BadPath& c : cases) {
    SCOPED_TRACE(c.path.dump());
    nlohmann::json doc = nlohmann::json::parse(kTree);
    // The inner braces build one component object from its pairs, and the outer ones put it in a
    // list, hence the /components/0 in the expected messages.
    doc["components"] = {{{"type", "Spinner"}, {c.field, c.path}}};
    engine::LogCapture log;
    auto tpl = engine::Resources::Loader().Parse(doc, "Resources/Test.json", false);
    ASSERT_NE(tpl, nullptr);
    // The problem is reported by Parse, before there is an instance.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              std::string("Content: [Resources/Test.json] /components/0/") + c.message);
    // The instance gets an empty reference and nothing more is logged.
    GameObject* root = engine::Resources::Instantiate(*tpl);
    auto* spinner = root->GetComponent<Spinner>();
    // Both fields are empty in every case: either the path failed, or the document did not set the
    // field.
    EXPECT_FALSE(spinner->target.IsLive());
    EXPECT_FALSE(spinner->partner.IsLive());
    // Counted again after Instantiate: a bad path is reported once with the template and not again
    // for an instance.
    EXPECT_EQ(log.Entries().size(), 1u);
  }
}

TEST_F(References, GoodPathsInTheSameTableLoadCleanly) {
  // Box is the instance's own name for Cube/Cube, and paths use that name.
  const char* kTree =
      R"({"name": "R", "children": [{"name": "Arm", "components": [{"type": "Marker", "id": 3}]},
                                                   {"template": "Cube/Cube", "name": "Box"}],
                          "components": [{"type": "Spinner", "target": "Box/Mesh", "partner": "Box:Marker",
                                          "flags": ["Arm", "", "Box"]}]})";
  engine::LogCapture log;
  auto tpl = Parse(kTree);
  GameObject* root = engine::Resources::Instantiate(*tpl);
  EXPECT_TRUE(log.Entries().empty());
  auto* s = root->GetComponent<Spinner>();
  EXPECT_EQ(s->target.Get(), Child(root, "Box/Mesh")->GetTransform());
  // The Box instance overrides nothing but the name, so its Marker keeps the id written in
  // Cube/Cube. The Marker on Arm has 3, so a mix-up would show.
  EXPECT_EQ(s->partner->id, 1);
  EXPECT_EQ(s->flags[0].Get(), Child(root, "Arm"));
  EXPECT_FALSE(s->flags[1].IsLive());
  EXPECT_EQ(s->flags[2].Get(), Child(root, "Box"));
}

}  // namespace
