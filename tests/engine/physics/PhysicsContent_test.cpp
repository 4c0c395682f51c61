/*
 * Checks that physics components can be read from JSON and written back unchanged, and that bad
 * values are reported without spoiling the rest. The fixture registers the physics types, Load
 * passes each JSON field through its check and then applies it to a new component, and Dump writes
 * all of the type's fields back out. Problems gather in the fixture across loads, so an empty
 * Problems() covers every Load so far in that test.
 */
#include "engine/physics/PhysicsContent.h"

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentProblem.h"
#include "engine/content/RefScope.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

using Json = nlohmann::json;

class PhysicsContentTest : public ::testing::Test {
 protected:
  PhysicsContentTest() { RegisterPhysicsContent(registry_); }

  // Reads `fields` into a new component of `typeName` as a content file does.
  std::unique_ptr<Component> Load(const char* typeName, const Json& fields) {
    const ComponentType* type = registry_.Find(typeName);
    EXPECT_NE(type, nullptr) << typeName;
    std::unique_ptr<Component> c = type->Create();
    const ProblemSink sink = CollectProblems(problems_);
    for (const auto& [key, value] : fields.items()) {
      const FieldInfo* field = type->FindField(key);
      EXPECT_NE(field, nullptr) << "no field " << key << " in " << type->FieldNames();
      // EXPECT_NE records the failure but does not stop, so the missing field must be skipped
      // before it is used.
      if (field == nullptr) continue;
      // The key becomes a pointer such as /mass, which the tests later look for in the problem
      // text.
      const FieldCheck check{"test.json", "/" + key, &sink, &type->Prototype()};
      // What gets applied is the value the check returned, not the raw input; without one, the
      // component keeps what it had.
      if (std::optional<Json> checked = field->Check(value, check))
        field->Apply(*c, *checked, RefScope());
    }
    return c;
  }
  Json Dump(const char* typeName, const Component& c) {
    Json out = Json::object();
    for (const auto& field : registry_.Find(typeName)->Fields())
      out[field->Name()] = field->Dump(c, RefScope());
    return out;
  }
  std::string Problems() const {
    std::string out;
    for (const ContentProblem& p : problems_) out += p.ToString() + "\n";
    return out;
  }

  ComponentRegistry registry_;
  std::vector<ContentProblem> problems_;
};

TEST_F(PhysicsContentTest, EveryComponentRoundTripsThroughItsFields) {
  // Dump writes every field of a type, so each entry has to list all of them to compare equal.
  // Fractions such as 0.25 are exact in binary and survive a trip through float, and the flags
  // stand in the order in which they are dumped.
  const Json files[] = {
      {{"isTrigger", true}, {"center", {0, 0.5, 0}}, {"size", {1, 2, 3}}},
      {{"isTrigger", false}, {"center", {0, 0, 0.25}}, {"radius", 0.25}},
      {{"mass", 2},
       {"drag", 0.5},
       {"angularDrag", 0.25},
       {"useGravity", false},
       {"isKinematic", true},
       {"constraints", {"FreezePositionX", "FreezePositionZ", "FreezeRotation"}}},
  };
  const char* types[] = {"BoxCollider", "SphereCollider", "Rigidbody"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(types[i]);
    auto c = Load(types[i], files[i]);
    EXPECT_EQ(Problems(), "");
    EXPECT_EQ(Dump(types[i], *c), files[i]);
  }
  auto body = Load("Rigidbody", files[2]);
  EXPECT_EQ(static_cast<Rigidbody*>(body.get())->constraints,
            RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                RigidbodyConstraints::FreezePositionZ);
  // Flags are joined whatever the order; complete groups dump by their group name.
  auto all = Load("Rigidbody", {{"constraints", {"FreezeRotation", "FreezePosition"}}});
  // All position and rotation flags together collapse into one name, while X and Z without Y above
  // keep their own names.
  EXPECT_EQ(Dump("Rigidbody", *all)["constraints"], Json({"FreezeAll"}));
}

TEST_F(PhysicsContentTest, BadValuesAreReportedAndFallBack) {
  auto c = Load("Rigidbody", {{"mass", -1}, {"constraints", {"FreezeSideways", "FreezeRotation"}}});
  const std::string problems = Problems();
  // The 0 is the index of the bad flag in the list, so the report points at that element and not
  // at the whole field.
  for (const char* pointer : {"/mass", "/constraints/0"})
    EXPECT_NE(problems.find(std::string("[test.json] ") + pointer + ":"), std::string::npos)
        << pointer << " in\n"
        << problems;
  const auto* body = static_cast<Rigidbody*>(c.get());
  // Only a positive mass is required, so the test does not fix the fallback value.
  EXPECT_GT(body->mass, 0.f);
  // The valid flag beside the rejected one is kept.
  EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
}

}  // namespace
}  // namespace engine
