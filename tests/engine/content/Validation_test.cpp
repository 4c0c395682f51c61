// ValidateFile / ValidateAll list what a load would log, as data, without logging.
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "engine/platform/Log.h"

using content_test::ContentTest;
using engine::ContentProblem;

namespace {

using Validation = ContentTest;

// Problems of the first pass come key by key (keys in sorted order), then the reference paths.
const std::vector<ContentProblem> kMistakes = {
    {"Resources/Broken/Mistakes.json", "/children/0/template",
     "no template \"Cube/Nope\" (Resources/Cube/Nope.json does not exist); using an empty object"},
    {"Resources/Broken/Mistakes.json", "/components/0/type",
     "unknown component type \"Spiner\"; leaving the component out"},
    {"Resources/Broken/Mistakes.json", "/components/1/sped",
     "Spinner has no field \"sped\"; ignoring it (fields: speed, target, flags, partner)"},
    {"Resources/Broken/Mistakes.json", "/components/1/speed",
     "expected a number in 0..1000, got \"fast\"; using the default 90"},
    {"Resources/Broken/Mistakes.json", "/layer",
     "unknown layer \"Grund\"; using Default (add it to layers.json)"},
    {"Resources/Broken/Mistakes.json", "/tag",
     "unknown tag \"Plyer\"; keeping it (add it to tags.json)"},
    {"Resources/Broken/Mistakes.json", "/components/1/target",
     "no object at \"Arm/Hnd\" in Resources/Broken/Mistakes.json; using an empty reference"},
};

// The whole list is compared, order included, so a mistake added to the fixture has to be entered
// in kMistakes at the place where it is reported.
TEST_F(Validation, ValidateFileListsProblemsWithoutLogging) {
  engine::LogCapture log;
  EXPECT_EQ(engine::ValidateFile("Resources/Broken/Mistakes.json"), kMistakes);
  EXPECT_TRUE(engine::ValidateFile("Resources/Robot.json").empty());
  EXPECT_TRUE(engine::ValidateFile("Scenes/Loading.json").empty());
  // Covers all three calls above, including the one on the faulty file: the problems are returned
  // and nothing reaches the log.
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(Validation, ValidateFileTakesAbsolutePathsToo) {
  const std::string absolute = content_test::FixturesRoot() + "/Resources/Broken/Mistakes.json";
  // The result must equal kMistakes, whose entries hold the path relative to the content root, so
  // the absolute prefix may not show up in the problems.
  EXPECT_EQ(engine::ValidateFile(absolute), kMistakes);
}

TEST_F(Validation, ValidateAllListsEveryFileOnce) {
  const auto problems = engine::ValidateAll(content_test::FixturesRoot());
  std::vector<ContentProblem> expected;
  // This entry gives no message, as the parser's wording is checked by its prefix at the end of
  // the test. Files without problems add nothing to the list, and the rest stand in path order:
  // Broken/BadJson, Broken/Mistakes, Loop/A.
  expected.push_back({"Resources/Broken/BadJson.json", "", ""});
  expected.insert(expected.end(), kMistakes.begin(), kMistakes.end());
  expected.push_back({"Resources/Loop/A.json", "/children/0/template",
                      "template \"Loop/A\" includes itself; using an empty object"});
  // Has to stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(problems.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(problems[i].ToString());
    EXPECT_EQ(problems[i].file, expected[i].file);
    EXPECT_EQ(problems[i].pointer, expected[i].pointer);
    // Entries without an expected message are compared by file and pointer alone.
    if (!expected[i].message.empty()) {
      EXPECT_EQ(problems[i].message, expected[i].message);
    }
  }
  EXPECT_EQ(problems[0].message.rfind("not valid JSON: ", 0), 0u);
}

// Reads the game's own tables, not the fixtures, from a folder set by the build. A bad entry in
// the shipped layers.json or tags.json therefore fails here.
TEST_F(Validation, TheShippedContentTablesAreClean) {
  std::vector<ContentProblem> problems;
  const std::string root = STACKRUNNER_CONTENT_DIR;
  const auto layers = engine::Layers::FromFile(root + "/layers.json", "layers.json",
                                               engine::CollectProblems(problems));
  const auto tags =
      engine::Tags::FromFile(root + "/tags.json", "tags.json", engine::CollectProblems(problems));
  // Both tables report into the same list, so one check covers the two files.
  EXPECT_TRUE(problems.empty());
  // A layer's number is its place in the list and also its bit in a mask, so inserting or
  // reordering names in layers.json would shift these values and fail the test.
  EXPECT_EQ(layers.IndexOf("Ground"), 3);
  EXPECT_EQ(layers.IndexOf("Obstacle"), 9);
  EXPECT_TRUE(tags.Contains("CollectCube"));
  EXPECT_TRUE(tags.Contains("Ball"));
}

}  // namespace
