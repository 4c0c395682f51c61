// `stackrunner-cli validate`: the shipped content passes, and each kind of mistake the game
// would trip over is reported with its file and where in it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/content/ContentTools.h"

namespace content_test {
namespace {

// Runs the command-line validator on the content as shipped, then on scratch copies broken on
// purpose. CopyFirstMaps cuts a copy down to a small set of maps that still validates, a test
// changes it by text replacement or by deleting files, and RunCli gives back the exit code and
// output to check. The replacements match the JSON character for character, so reformatting a
// shipped file can break a case here even when its meaning stays the same.
constexpr int kMapsKept = 12;

// The shipped content with only its first twelve maps (and their sources), the game's last
// map set to match: each kind of mistake shows in them, and the check of every map in every
// case stays quick.
std::string CopyFirstMaps(const ScratchDir& dir) {
  const std::string content = CopyShippedContent(dir);
  const std::string scene = content + "/Scenes/GamePlay.json";
  std::string text = ReadText(scene);
  // The pattern expects exactly one space after the colon, and so do the edits below that look for
  // "maxLevelNumber": 12.
  const std::regex last("\"maxLevelNumber\": (\\d+)");
  // The match holds iterators into text, so text must stay unchanged while the loop reads m[1].
  std::smatch m;
  EXPECT_TRUE(std::regex_search(text, m, last)) << scene;
  for (int n = kMapsKept + 1; n <= std::stoi(m[1]); ++n) {
    fs::remove(content + "/Resources/Maps/Map" + std::to_string(n) + ".json");
    // The source names are zero-padded, as in map05.track, but numbers from 13 up already have two
    // digits and need no padding here.
    fs::remove(content + "/levels/map" + std::to_string(n) + ".track");
  }
  // Without this the scene would still promise the deleted maps, and every case would report them
  // as missing besides its own mistake.
  WriteText(scene,
            std::regex_replace(text, last, "\"maxLevelNumber\": " + std::to_string(kMapsKept)));
  return content;
}

TEST(Validate, TheShippedContentHasNoProblem) {
  const CliResult r = RunCli("validate", true);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The leading colon and space keep a count such as 10 from matching as 0. The warnings are
  // matched in the text because they leave the exit code at 0.
  EXPECT_NE(r.output.find(": 0 problem(s), 0 warning(s)"), std::string::npos) << r.output;
}

TEST(Validate, ReportsWhatTheGameWouldTripOverWithFileAndField) {
  // One mistake: in file, the text from becomes to, and the output must then contain report.
  struct Case {
    const char* what;
    const char* file;  // under the content folder
    const char* from;
    const char* to;
    const char* report;  // a fragment of the line reported
    // Set for a finding that is printed but must not fail the run, so the expected exit code is 0
    // instead of 1.
    bool warning = false;
  };
  // Numbers at the end of a reported path are zero-based indexes: with marks [3, 0] the entry out
  // of order is CheckPointMark/1. The last two cases lean on the cut to twelve maps. Raising
  // maxLevelNumber to 13 asks for Map13, which the copy no longer has, and lowering it to 2 leaves
  // Map3 to Map12 after the last map.
  const Case cases[] = {
      {"an unknown tag", "Resources/Maps/Pieces/Coin.json", "\"tag\": \"Gold\"", "\"tag\": \"Gld\"",
       "Resources/Maps/Pieces/Coin.json: /tag: unknown tag \"Gld\""},
      {"a reference to nothing", "Resources/Player/Runner.json", "\"CubeParent\": \"CubeHolder\"",
       "\"CubeParent\": \"CubeHoldr\"",
       "Resources/Player/Runner.json: .:PlayerMoverment/CubeParent: not set"},
      {"fewer coin clips than the sound player draws from", "Scenes/Loading.json",
       "\"coin\": [\"Sounds/Coin1\", \"Sounds/Coin2\"]", "\"coin\": [\"Sounds/Coin1\"]",
       "Scenes/Loading.json: GameManager:SoundManager/coin: 1 clip(s)"},
      {"a skin without a body material", "Resources/Player/Runner.json",
       "\"Skins/Body9\", \"Skins/Body10\"]", "\"Skins/Body9\"]",
       "Resources/Player/Runner.json: .:PlayerMoverment/skinMaterial: 10 entries"},
      {"checkpoint marks out of order", "Resources/Maps/Map2.json", "\"CheckPointMark\": [0, 3]",
       "\"CheckPointMark\": [3, 0]",
       "Resources/Maps/Map2.json: .:MapManager/CheckPointMark/1: out of order"},
      {"too few flag widgets for the map with the most checkpoints", "Scenes/GamePlay.json",
       "\"Canvas/UIPlay/RoadBar/Flag0\", \"Canvas/UIPlay/RoadBar/Flag1\", "
       "\"Canvas/UIPlay/RoadBar/Flag2\",\n"
       "          \"Canvas/UIPlay/RoadBar/Flag3\", \"Canvas/UIPlay/RoadBar/Flag4\"",
       "\"Canvas/UIPlay/RoadBar/Flag0\"",
       "warning: Scenes/GamePlay.json: Canvas:UIGamePlay/CheckPointFlag: 1 flag widgets; a map has "
       "3",
       true},
      {"a screen button to nothing", "Scenes/GamePlay.json",
       "\"btnShootBall\": \"Canvas/UIPlay/BtnShootBall\"",
       "\"btnShootBall\": \"Canvas/UIPlay/BtnShootBal\"",
       "Scenes/GamePlay.json: Canvas:UIGamePlay/btnShootBall: not set; the game skips"},
      {"a cube icon to nothing", "Scenes/GamePlay.json",
       "\"Canvas/UIPlay/BtnAddCube/CubeIcons/Cube2\"",
       "\"Canvas/UIPlay/BtnAddCube/CubeIcons/CubeX\"",
       "Scenes/GamePlay.json: Canvas:UIGamePlay/cubeUIs/2: not set"},
      {"a sound player without its effects source", "Scenes/Loading.json",
       "\"audioFX\": \"GameManager/FX:AudioSource\"", "\"audioFX\": null",
       "Scenes/Loading.json: GameManager:SoundManager/audioFX: not set"},
      {"a skin picture missing on the win panel", "Resources/UI/PanelWin.json",
       "\"spritesSkin\": [\"UI/Skin0\", ", "\"spritesSkin\": [",
       "Resources/UI/PanelWin.json: .:PanelWin/spritesSkin: 10 pictures"},
      {"a map edited by hand", "Resources/Maps/Map5.json", "\"name\": \"Map5\"",
       "\"name\": \"Map5 \"",
       "Resources/Maps/Map5.json: differs from what levels/map05.track gives"},
      {"a map missing below maxLevelNumber", "Scenes/GamePlay.json", "\"maxLevelNumber\": 12",
       "\"maxLevelNumber\": 13", "Resources/Maps/Map13.json: missing; maxLevelNumber is 13"},
      {"too few maps", "Scenes/GamePlay.json", "\"maxLevelNumber\": 12", "\"maxLevelNumber\": 2",
       "maxLevelNumber: 2: after the last map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from its own copy, because edits must not add up: the last two both look
    // for maxLevelNumber 12, which the first of them turns into 13.
    ScratchDir dir("validate");
    const std::string content = CopyFirstMaps(dir);
    EditText(content + "/" + c.file, c.from, c.to);
    const CliResult r = RunCli("validate --content " + content, true);
    EXPECT_EQ(r.exitCode, c.warning ? 0 : 1) << r.output;
    // Only a fragment is looked for, so a mistake may cause further lines without failing its
    // case.
    EXPECT_NE(r.output.find(c.report), std::string::npos) << r.output;
    EXPECT_EQ(LinesWith(r.output, "validate: "), 1) << "one summary line";
  }
}

TEST(Validate, RefusesContentWithFewerThanThreeMaps) {
  ScratchDir dir("validate");
  const std::string content = CopyFirstMaps(dir);
  // Map1 and Map2 stay, one short of the minimum of three.
  for (int n = 3; n <= kMapsKept; ++n)
    fs::remove(content + "/Resources/Maps/Map" + std::to_string(n) + ".json");
  // The sources and maxLevelNumber are brought down along with the maps, so that neither still
  // speaks of a map that is gone and the low count is what remains to report.
  fs::remove_all(content + "/levels");
  EditText(content + "/Scenes/GamePlay.json", "\"maxLevelNumber\": 12", "\"maxLevelNumber\": 2");
  const CliResult r = RunCli("validate --content " + content, true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("Resources/Maps: 2 map(s); the game needs at least 3"), std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace content_test
