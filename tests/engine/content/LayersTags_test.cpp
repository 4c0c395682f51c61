// Layers and tags by name: the project's tables come from the content root, fall back to
// built-ins, and bad table files are reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ContentTestTypes.h"

using content_test::ContentTest;
using engine::ContentProblem;
using engine::Layers;
using engine::Tags;

namespace {

using LayersTags = ContentTest;

// Writes `text` to a file in a fresh temporary folder and returns its path.
std::string WriteTemp(const std::string& name, const std::string& text) {
  // The folder has a fixed name and may exist already, which create_directories accepts. A second
  // call with the same name overwrites the earlier file, so a caller has to read its file before
  // writing the next one.
  const auto dir = std::filesystem::temp_directory_path() / "stackrunner-content-test";
  std::filesystem::create_directories(dir);
  const auto path = dir / name;
  // The stream is a temporary that closes at the end of this statement, so the text is written out
  // before the path is returned.
  std::ofstream(path) << text;
  return path.string();
}

TEST_F(LayersTags, TheProjectTablesComeFromTheContentRoot) {
  EXPECT_EQ(Layers::NameToLayer("Ground"), 3);
  EXPECT_EQ(Layers::NameToLayer("Player"), 6);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  EXPECT_EQ(Layers::LayerToName(4), "Water");
  EXPECT_EQ(Layers::LayerToName(40), "");
  // A mask has one bit for each layer number: bits 3 and 6 give 8 + 64 = 72. An unknown name adds
  // no bit, although NameToLayer answers -1 for it.
  EXPECT_EQ(Layers::GetMask({"Ground", "Player", "Nope"}), (1u << 3) | (1u << 6));
  EXPECT_TRUE(Tags::IsKnown("CollectCube"));
  EXPECT_FALSE(Tags::IsKnown("Gem"));
}

TEST_F(LayersTags, WithoutFilesTheBuiltInsApply) {
  // Switching the root also switches the tables: "Ground", known to the project's table, is gone,
  // while "Water" is still 4 from the built-ins.
  engine::Resources::SetContentRoot("/nonexistent-content-root");
  EXPECT_EQ(Layers::NameToLayer("Water"), 4);
  EXPECT_EQ(Layers::NameToLayer("Ground"), -1);
  EXPECT_TRUE(Tags::IsKnown("MainCamera"));
  EXPECT_TRUE(Tags::IsKnown("Untagged"));
}

struct BadTable {
  const char* text;
  std::vector<ContentProblem> problems;
  // The index "Ground" must end up with, or -1 when the resulting table lacks it.
  int groundLayer;
};

TEST_F(LayersTags, BadLayerFilesAreReported) {
  // A bad entry keeps its slot but loses its name, so the layers after it do not shift: with 3 in
  // slot 1, "Ground" stays at 2. Of two equal names the first one wins. A file that is not a list
  // at all is replaced by the built-in table, which has no "Ground".
  const BadTable cases[] = {
      {"[\"Default\", \"Ground\", \"Ground\"]",
       {{"layers.json", "/2", "layer \"Ground\" is listed twice; using no name"}},
       1},
      {"[\"Default\", 3, \"Ground\"]",
       {{"layers.json", "/1", "expected a layer name, got 3; using no name"}},
       2},
      {"{\"Ground\": 3}",
       {{"layers.json", "",
         "expected a list of layer names, got {\"Ground\":3}; using the built-in layers"}},
       -1},
  };
  for (const BadTable& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ContentProblem> problems;
    // The second argument is the name the problems show, which keeps the temporary path out of the
    // expected values.
    const Layers layers = Layers::FromFile(WriteTemp("layers.json", c.text), "layers.json",
                                           engine::CollectProblems(problems));
    EXPECT_EQ(problems, c.problems);
    EXPECT_EQ(layers.IndexOf("Ground"), c.groundLayer);
  }
}

TEST_F(LayersTags, TagsAlwaysKnowUntaggedAndReportBadEntries) {
  std::vector<ContentProblem> problems;
  const Tags tags = Tags::FromFile(WriteTemp("tags.json", "[\"Player\", \"\", 4]"), "tags.json",
                                   engine::CollectProblems(problems));
  // "Untagged" is not in the file written above, yet the table must contain it.
  EXPECT_TRUE(tags.Contains("Untagged"));
  EXPECT_TRUE(tags.Contains("Player"));
  // Two of the three entries are bad, and a bad entry does not stop the good one from being read.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].ToString(),
            "Content: [tags.json] /1: expected a tag name, got \"\"; using nothing");
}

}  // namespace
