/*
 * Takes the fields of a TweenPath from JSON into a component: the registry finds the type by name
 * and creates it, then each field is looked up, checked and applied. Names of three enums are
 * checked as well.
 */
#include "engine/tween/TweenContent.h"

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentProblem.h"
#include "engine/content/RefScope.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenPath.h"

namespace engine {
namespace {

using Json = nlohmann::json;

TEST(TweenContent, PathFieldsLoadFromContentAndEnumsHaveTheirNames) {
  ComponentRegistry registry;
  RegisterTweenContent(registry);
  const ComponentType* type = registry.Find("TweenPath");
  ASSERT_NE(type, nullptr);
  std::unique_ptr<Component> c = type->Create();
  std::vector<ContentProblem> problems;
  const ProblemSink sink = CollectProblems(problems);
  // The outer list becomes a JSON object because its elements are pairs that start with a string;
  // the lists of numbers become arrays.
  const Json fields = {{"wayPoints", {{0, 0, 0}, {0, 0, 4}, {6, 0, 4}}}, {"localSpace", true}};
  for (const auto& [key, value] : fields.items()) {
    const FieldInfo* field = type->FindField(key);
    ASSERT_NE(field, nullptr) << key << " not in " << type->FieldNames();
    const FieldCheck check{"map.json", "/" + key, &sink, &type->Prototype()};
    // What gets applied is the value Check returns, not the raw one; without a result the field is
    // skipped.
    if (std::optional<Json> checked = field->Check(value, check))
      field->Apply(*c, *checked, RefScope());
  }
  EXPECT_TRUE(problems.empty());
  // The cast is unchecked and relies on the name TweenPath having created that type.
  auto& path = static_cast<TweenPath&>(*c);
  EXPECT_EQ(path.wayPoints, (std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 4}, {6, 0, 4}}));
  EXPECT_TRUE(path.localSpace);

  EXPECT_EQ(EnumNames<Ease>::ValueOf("OutBack"), Ease::OutBack);
  EXPECT_EQ(*EnumNames<Ease>::NameOf(Ease::InOutSine), "InOutSine");
  EXPECT_EQ(EnumNames<LoopType>::ValueOf("Yoyo"), LoopType::Yoyo);
  EXPECT_EQ(EnumNames<RotateMode>::ValueOf("Beyond360"), RotateMode::Beyond360);
}

}  // namespace
}  // namespace engine
