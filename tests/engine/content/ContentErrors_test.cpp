// A bad file never stops the game: each mistake gets one error line naming the file, the JSON
// pointer, what was expected and the fallback, and the rest of the file still loads.
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "engine/platform/Log.h"

using content_test::ContentTest;
using content_test::Spinner;
using engine::GameObject;

namespace {

using ContentErrors = ContentTest;

// Pairs a JSON document with the complete log message it must produce, so any change to the
// wording of a message has to be made here too.
struct Mistake {
  const char* json;
  const char* line;
};

TEST_F(ContentErrors, EachMistakeGetsOneLineNamingFilePointerAndFallback) {
  // Each document is valid JSON holding a single mistake, because the loop demands exactly one log
  // entry. Array positions in the pointers count from 0: three empty children come before the
  // faulty one, hence /children/3.
  const Mistake cases[] = {
      {R"({"components": [{"type": "Spiner"}]})",
       "Content: [Resources/Test.json] /components/0/type: unknown component type \"Spiner\"; "
       "leaving the component out"},
      {R"({"components": [{"type": "Spinner", "sped": 4}]})",
       "Content: [Resources/Test.json] /components/0/sped: Spinner has no field \"sped\"; "
       "ignoring it (fields: speed, target, flags, partner)"},
      {R"({"children": [{}, {}, {}, {"components": [{"type": "Spinner", "speed": "fast"}]}]})",
       "Content: [Resources/Test.json] /children/3/components/0/speed: expected a number in "
       "0..1000, got \"fast\"; using the default 90"},
      {R"({"components": [{"type": "Spinner", "target": "Arm/Hand"}]})",
       "Content: [Resources/Test.json] /components/0/target: no object at \"Arm/Hand\" in "
       "Resources/Test.json; using an empty reference"},
      {R"({"children": [{"template": "Cube/Nope", "name": "Box"}]})",
       "Content: [Resources/Test.json] /children/0/template: no template \"Cube/Nope\" "
       "(Resources/Cube/Nope.json does not exist); using an empty object"},
      {R"({"layer": "Grund"})",
       "Content: [Resources/Test.json] /layer: unknown layer \"Grund\"; using Default (add it "
       "to layers.json)"},
      {R"({"tag": "Plyer"})",
       "Content: [Resources/Test.json] /tag: unknown tag \"Plyer\"; keeping it (add it to "
       "tags.json)"},
      {R"({"childs": []})",
       "Content: [Resources/Test.json] /childs: unknown key \"childs\"; ignoring it (an object "
       "has name, tag, layer, active, transform, components, children, template)"},
      {R"({"children": [5]})",
       "Content: [Resources/Test.json] /children/0: expected an object {\"name\": ..., "
       "\"components\": [...]}, got 5; using nothing (it is left out)"},
      {R"({"components": [{"speed": 3}]})",
       "Content: [Resources/Test.json] /components/0: a component needs a \"type\"; leaving it "
       "out"},
      {R"({"components": [{"type": "Spinner", "enabled": "no"}]})",
       "Content: [Resources/Test.json] /components/0/enabled: expected true or false, got "
       "\"no\"; using true"},
      {R"({"transform": {"position": [1, 2]}})",
       "Content: [Resources/Test.json] /transform/position: expected [x, y, z], got [1,2]; "
       "using the default [0,0,0]"},
      {R"({"active": 0})",
       "Content: [Resources/Test.json] /active: expected true or false, got 0; using true"},
  };
  for (const Mistake& c : cases) {
    SCOPED_TRACE(c.json);
    // Created inside the loop so that entries do not add up across cases.
    engine::LogCapture log;
    auto tpl = Parse(c.json);
    // Parse returns a template despite the mistake; a null result is kept for documents whose
    // overall shape is wrong, as the last test shows.
    ASSERT_NE(tpl, nullptr);
    // Stops the test here if the count differs, since the lines below read entry 0.
    ASSERT_EQ(log.Entries().size(), 1u);
    // Even a mistake whose value is kept, such as an unknown tag, is logged as an error and not as
    // a warning.
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, c.line);
    // Runs after the log checks, so the line must already have been logged while parsing. This
    // covers the unresolved "Arm/Hand" reference as well. The template must then still be usable,
    // with the fallback in place.
    EXPECT_NE(engine::Resources::Instantiate(*tpl), nullptr);
  }
}

TEST_F(ContentErrors, TheRestOfABadFileStillLoads) {
  // Has to exist before Instantiate, which loads the file by its name and logs the errors counted
  // at the end.
  engine::LogCapture log;
  GameObject* m = engine::Resources::Instantiate("Broken/Mistakes");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Tag(), "Plyer");  // unknown, but kept
  // The unknown layer falls back to Default, which is layer 0, whereas an unknown tag is kept as
  // written.
  EXPECT_EQ(m->Layer(), 0);
  auto* spinner = m->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  // 90 is the initial value of Spinner::speed, so the component survives a bad field and keeps its
  // default for it.
  EXPECT_FLOAT_EQ(spinner->speed, 90.f);
  EXPECT_FALSE(spinner->target.IsLive());
  ASSERT_EQ(m->GetTransform()->ChildCount(), 1);
  EXPECT_EQ(m->GetTransform()->GetChild(0)->GetGameObject()->Name(), "Nope");
  // The text is matched inside the message, which starts with "Content: ", so this counts the
  // errors for this file and leaves out those of others. Adding or removing a mistake in the
  // fixture changes the 7.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "[Resources/Broken/Mistakes.json]"), 7);
}

TEST_F(ContentErrors, DocumentsOfTheWrongShapeGiveNothing) {
  engine::LogCapture log;
  // Calls the loader directly, because the fixture's Parse helper passes false for the last
  // argument and so cannot ask for a scene. With false an object tree is expected and an array is
  // refused; with true an object needs "objects", which {} lacks.
  EXPECT_EQ(engine::Resources::Loader().Parse(nlohmann::json::array(), "Resources/L.json", false),
            nullptr);
  EXPECT_EQ(engine::Resources::Loader().Parse(nlohmann::json::object(), "Scenes/S.json", true),
            nullptr);
  // One entry per call, in call order. These messages carry no JSON pointer after the file name,
  // because the document as a whole is wrong.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].message,
            "Content: [Resources/L.json] expected an object tree {\"name\": ..., \"components\": "
            "[...]}, got []; using nothing");
  EXPECT_EQ(log.Entries()[1].message,
            "Content: [Scenes/S.json] expected a scene {\"objects\": [...]}, got {}; using an "
            "empty scene");
}

}  // namespace
