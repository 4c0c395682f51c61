// The registry names component types for content and for Component::TypeName, and keeps each
// type's declared fields.
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "engine/graphics/Camera.h"

using content_test::ContentTest;
using content_test::Spinner;
using engine::ComponentRegistry;

namespace {

using ComponentRegistryTest = ContentTest;

TEST_F(ComponentRegistryTest, RegisteredTypesAnswerTheirNames) {
  engine::GameObject* go = engine::GameObject::Create("probe");
  EXPECT_STREQ(go->AddComponent<Spinner>()->TypeName(), "Spinner");
  EXPECT_STREQ(go->AddComponent<engine::Camera>()->TypeName(), "Camera");
  EXPECT_STREQ(go->GetTransform()->TypeName(), "Transform");

  // Being local to this test, the class cannot have been registered elsewhere, so TypeName falls
  // back to the base name.
  class Unregistered : public engine::Component {};
  EXPECT_STREQ(go->AddComponent<Unregistered>()->TypeName(), "Component");
}

TEST_F(ComponentRegistryTest, KeepsFieldsInDeclarationOrderAndRegistersOnce) {
  ComponentRegistry& r = ComponentRegistry::Global();
  const engine::ComponentType* spinner = r.Find("Spinner");
  ASSERT_NE(spinner, nullptr);
  // Lookup by name and by C++ type must reach the same entry, and registering again returns that
  // entry instead of a second one. The pointer taken above therefore stays valid for the checks
  // below.
  EXPECT_EQ(spinner, r.Find<Spinner>());
  EXPECT_EQ(&r.Register<Spinner>("Spinner"), spinner);
  EXPECT_EQ(spinner->FieldNames(), "speed, target, flags, partner");
  EXPECT_NE(spinner->FindField("target")->Reference(), nullptr);
  EXPECT_EQ(spinner->FindField("speed")->Reference(), nullptr);
  // The range in this text comes from the Range call in Spinner::Describe.
  EXPECT_EQ(spinner->FindField("speed")->Expected(), "a number in 0..1000");
  EXPECT_NE(r.Find("Camera"), nullptr);  // the engine registers its own types
}

TEST_F(ComponentRegistryTest, ALocalRegistryIsIndependent) {
  ComponentRegistry local;
  // The same C++ type gets another name here. The checks look both ways: the local registry does
  // not see global names, and the global one does not gain the local name.
  local.Register<Spinner>("LocalSpinner");
  EXPECT_NE(local.Find("LocalSpinner"), nullptr);
  EXPECT_EQ(local.Find("Spinner"), nullptr);
  EXPECT_EQ(ComponentRegistry::Global().Find("LocalSpinner"), nullptr);
}

}  // namespace
