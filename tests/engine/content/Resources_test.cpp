// Resources: loading templates by path (cached, errors named), instantiating whole trees in
// one batch so every hook sees the finished tree, and placing instances.
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "engine/platform/Log.h"

using content_test::AwakeProbe;
using content_test::ContentTest;
using content_test::Marker;
using engine::GameObject;
using engine::LogLevel;
using engine::Transform;

namespace {

using ResourcesTest = ContentTest;

// Targets are paths from the template's root, not from the object that holds the component: "." on
// Child means Root, and Grand reaches its own parent as "Child". Sleeper is inactive and stands
// before Late, so the hook order also shows how an inactive object is passed over.
const char* kHookTree = R"({
  "name": "Root",
  "components": [{"type": "AwakeProbe", "label": "root", "target": "Child/Grand"}],
  "children": [
    {"name": "Child", "components": [{"type": "AwakeProbe", "label": "child", "target": "."}],
     "children": [{"name": "Grand", "components": [{"type": "AwakeProbe", "label": "grand", "target": "Child"}]}]},
    {"name": "Sleeper", "active": false, "components": [{"type": "AwakeProbe", "label": "sleeper"}]},
    {"name": "Late", "components": [{"type": "AwakeProbe", "label": "late", "target": "Sleeper"}]}
  ]
})";

TEST_F(ResourcesTest, HooksRunAfterTheWholeTreeIsSetInFileOrder) {
  auto tpl = Parse(kHookTree);
  ASSERT_NE(tpl, nullptr);
  engine::Resources::Instantiate(*tpl);
  // Parents come before their children, and a component gets Awake and OnEnable together before
  // the next one starts. Root already sees Grand, two levels down, so the tree was complete before
  // the first hook ran. Sleeper has no entries, yet Late can refer to it.
  EXPECT_EQ(AwakeProbe::Journal(),
            (std::vector<std::string>{"root.Awake target=Grand", "root.OnEnable",
                                      "child.Awake target=Root", "child.OnEnable",
                                      "grand.Awake target=Child", "grand.OnEnable",
                                      "late.Awake target=Sleeper", "late.OnEnable"}));
}

TEST_F(ResourcesTest, AnInactiveObjectWakesWhenActivated) {
  GameObject* root = engine::Resources::Instantiate(*Parse(kHookTree));
  GameObject* sleeper = root->GetTransform()->Find("Sleeper")->GetGameObject();
  EXPECT_FALSE(sleeper->ActiveSelf());
  // Drops the entries the active objects made during Instantiate, so that what follows comes from
  // SetActive alone.
  AwakeProbe::Journal().clear();
  sleeper->SetActive(true);
  EXPECT_EQ(AwakeProbe::Journal(),
            (std::vector<std::string>{"sleeper.Awake target=-", "sleeper.OnEnable"}));
}

TEST_F(ResourcesTest, ADisabledComponentAwakesWithoutEnabling) {
  GameObject* root = engine::Resources::Instantiate(
      *Parse(R"({"components": [{"type": "AwakeProbe", "label": "off", "enabled": false}]})"));
  EXPECT_FALSE(root->GetComponent<AwakeProbe>()->Enabled());
  // Awake depends on the object being active, while OnEnable also needs the component itself to be
  // enabled.
  EXPECT_EQ(AwakeProbe::Journal(), std::vector<std::string>{"off.Awake target=-"});
}

TEST_F(ResourcesTest, ObjectPropertiesComeFromTheFile) {
  GameObject* cube = engine::Resources::Instantiate("Cube/Cube");
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->Name(), "Cube");  // named after its file
  EXPECT_EQ(cube->Tag(), "CollectCube");
  EXPECT_EQ(cube->Layer(), engine::Layers::NameToLayer("Ground"));
  Transform* mesh = cube->GetTransform()->Find("Mesh");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->LocalPosition(), glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(mesh->GetGameObject()->GetComponent<Marker>()->id, 2);
}

// BigCube is a file whose root is an instance of another template. What it states wins (name,
// layer, scale), and what it leaves out is inherited, like the tag and the Mesh child.
TEST_F(ResourcesTest, AVariantOverridesTheTemplateItInstances) {
  GameObject* big = engine::Resources::Instantiate("BigCube");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Name(), "BigCube");
  EXPECT_EQ(big->Tag(), "CollectCube");
  EXPECT_EQ(big->Layer(), engine::Layers::NameToLayer("Water"));
  EXPECT_EQ(big->GetTransform()->LocalScale(), glm::vec3(2.f));
  EXPECT_EQ(big->GetTransform()->ChildCount(), 1);
}

TEST_F(ResourcesTest, InstantiatePlacesTheRootInTheWorldOrUnderAParent) {
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform()->SetPosition({10, 0, 0});
  // Without a position the root keeps its local placement, so it lands on the parent: (10, 0, 0)
  // plus a zero offset.
  GameObject* local = engine::Resources::Instantiate("Robot", parent->GetTransform());
  EXPECT_EQ(local->GetTransform()->Parent(), parent->GetTransform());
  EXPECT_EQ(local->GetTransform()->Position(), glm::vec3(10, 0, 0));

  const glm::quat yaw = engine::EulerToQuat({0, 90, 0});
  GameObject* placed =
      engine::Resources::Instantiate("Robot", parent->GetTransform(), {0, 0, 5}, yaw);
  EXPECT_EQ(placed->GetTransform()->Parent(), parent->GetTransform());
  const glm::vec3 p = placed->GetTransform()->Position();
  EXPECT_NEAR(glm::distance(p, glm::vec3(0, 0, 5)), 0.f, 1e-5f);
  // The arm (local +x, 1 unit) follows the yaw: +x turns to -z.
  const glm::vec3 arm = placed->GetTransform()->Find("Arm")->Position();
  // The yaw turns the arm's offset (1, 0, 0) into (0, 0, -1), and adding the root's (0, 0, 5)
  // gives (0, 0, 4).
  EXPECT_NEAR(glm::distance(arm, glm::vec3(0, 0, 4)), 0.f, 1e-5f);
}

TEST_F(ResourcesTest, ATemplateKnowsHowManyObjectsItMakes) {
  auto robot = engine::Resources::Load("Robot");  // 4 of its own, the nested Cube's 2
  ASSERT_NE(robot, nullptr);
  // Counted before instantiating, so the check looks at the difference and does not depend on what
  // the world already holds.
  const size_t before = engine_.GetWorld().ObjectCount();
  engine::Resources::Instantiate(*robot);
  EXPECT_EQ(robot->ObjectCount(), 6u);
  EXPECT_EQ(engine_.GetWorld().ObjectCount() - before, robot->ObjectCount());
}

TEST_F(ResourcesTest, LoadIsCachedAndAMissingTemplateGivesOneErrorLine) {
  // The pointers themselves are compared: both spellings, with and without the extension, must
  // lead to the same cached template.
  EXPECT_EQ(engine::Resources::Load("Cube/Cube"), engine::Resources::Load("Cube/Cube.json"));
  engine::LogCapture log;
  EXPECT_EQ(engine::Resources::Load("Cube/Nope"), nullptr);
  EXPECT_EQ(engine::Resources::Instantiate("Cube/Nope"), nullptr);
  // Two requests give two lines: a failed load is reported again each time it is asked for.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].message, "Content: [Resources/Cube/Nope.json] no such file");
}

TEST_F(ResourcesTest, AnUnreadableTemplateIsNamedWithTheParserMessage) {
  engine::LogCapture log;
  EXPECT_EQ(engine::Resources::Load("Broken/BadJson"), nullptr);
  ASSERT_EQ(log.Entries().size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // parser's message is left open.
  EXPECT_EQ(log.Entries()[0].message.rfind("Content: [Resources/Broken/BadJson.json] not valid "
                                           "JSON: parse error at line 2",
                                           0),
            0u)
      << log.Entries()[0].message;
}

TEST_F(ResourcesTest, ATemplateThatIncludesItselfStopsAtOneLevel) {
  engine::LogCapture log;
  GameObject* a = engine::Resources::Instantiate("Loop/A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "/children/0/template: template \"Loop/A\" includes "
                      "itself; using an empty object"),
            1);
  // The inner use of Loop/A is replaced by an empty object, so the root has one child and that
  // child has none. Without the stop the nesting would have no end.
  EXPECT_EQ(a->GetTransform()->ChildCount(), 1);
  EXPECT_EQ(a->GetTransform()->GetChild(0)->ChildCount(), 0);
}

TEST_F(ResourcesTest, ProblemsAreLoggedOnceWhenTheFileFirstLoads) {
  engine::LogCapture log;
  ASSERT_NE(engine::Resources::Instantiate("Broken/Mistakes"), nullptr);
  const int first = static_cast<int>(log.Entries().size());
  // Without this check the comparison below would also pass if no problem were ever logged.
  EXPECT_GT(first, 0);
  engine::Resources::Instantiate("Broken/Mistakes");
  // The second call uses the cached template, and problems belong to the loading of the file, so
  // nothing is added.
  EXPECT_EQ(static_cast<int>(log.Entries().size()), first);
}

}  // namespace
