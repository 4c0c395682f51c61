// A type declares the references it needs once (Required() on the field); the start check
// (LogUnsetRequiredFields) and the content check (UnsetRequiredFields) both read it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "engine/content/RequiredFields.h"
#include "engine/platform/Log.h"

namespace {

// Checks that references marked Required() are found when unset, both as a returned list of field
// names and as logged errors. The component here mixes required, optional and list fields, and the
// fixture puts one on an object named Runner with nothing set. The tests then set, clear or
// destroy what the fields point at and compare the names reported, where a list entry appears as
// field/index.
class NeedsParts : public engine::Component {
 public:
  engine::Ref<engine::GameObject> body;                // required
  engine::Ref<engine::Transform> holder;               // required
  std::vector<engine::Ref<engine::GameObject>> skins;  // required, every entry
  engine::Ref<engine::GameObject> extra;               // optional
  int count = 0;
  static void Describe(engine::TypeDescriptor<NeedsParts>& d) {
    d.Field("body", &NeedsParts::body).Required();
    d.Field("count", &NeedsParts::count);
    d.Field("extra", &NeedsParts::extra);
    d.Field("holder", &NeedsParts::holder).Required();
    // On a list, Required() asks that the entries present be set, not that there be any.
    d.Field("skins", &NeedsParts::skins).Required();
  }
};

class RequiredFieldsTest : public content_test::ContentTest {
 protected:
  // The base SetUp registers the shared test types and sets the content root. NeedsParts is
  // registered before a test asks for its unset fields, since a type without a registration
  // reports none.
  void SetUp() override {
    ContentTest::SetUp();
    engine::ComponentRegistry::Global().Register<NeedsParts>("NeedsParts");
    object_ = engine::GameObject::Create("Runner");
    parts_ = object_->AddComponent<NeedsParts>();
  }
  engine::GameObject* object_ = nullptr;
  NeedsParts* parts_ = nullptr;
};

TEST_F(RequiredFieldsTest, UnsetRequiredReferencesAreNamedInDeclarationOrder) {
  using List = std::vector<std::string>;
  // The order comes from Describe, and extra is just as null as body but is left out.
  EXPECT_EQ(engine::UnsetRequiredFields(*parts_), (List{"body", "holder"}))
      << "an empty list has no unset entry; optional references are not asked for";

  engine::GameObject* skin = engine::GameObject::Create("Skin");
  // Entries 1 and 3 are the null ones, hence skins/1 and skins/3 below, while body is still unset
  // and comes first.
  parts_->skins = {skin, nullptr, skin, nullptr};
  parts_->holder = object_->GetTransform();
  EXPECT_EQ(engine::UnsetRequiredFields(*parts_), (List{"body", "skins/1", "skins/3"}));

  parts_->body = skin;
  parts_->skins = {skin};
  EXPECT_TRUE(engine::UnsetRequiredFields(*parts_).empty());

  engine::Object::Destroy(skin);
  // Destroy only marks the object, and the step carries it out. Both body and skins/0 pointed at
  // it, so both become unset, while holder points at Runner's own transform and stays set.
  engine_.Step(0.f);
  EXPECT_EQ(engine::UnsetRequiredFields(*parts_), (List{"body", "skins/0"}))
      << "a reference to a destroyed object is unset";

  class Unregistered : public engine::Component {};
  EXPECT_TRUE(engine::UnsetRequiredFields(*object_->AddComponent<Unregistered>()).empty());
}

TEST_F(RequiredFieldsTest, TheStartCheckLogsEachUnsetReferenceOnce) {
  // One null entry together with the unset body and holder makes the three errors expected below.
  parts_->skins = {nullptr};
  engine::LogCapture log;
  EXPECT_EQ(engine::LogUnsetRequiredFields(*parts_, "NeedsParts"), 3);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
  // The bracketed name is the object's, given in SetUp, and the prefix is the type name passed to
  // the call.
  EXPECT_EQ(log.Count(engine::LogLevel::Error,
                      "NeedsParts: [Runner] no holder set, skipping what needs it"),
            1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "NeedsParts: [Runner] no skins/0 set"), 1);
}

}  // namespace
