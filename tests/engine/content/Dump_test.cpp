// DumpObject shows a live tree in the template format, with every declared field; a dump
// loads back as a template that dumps the same.
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "engine/platform/Log.h"

using content_test::ContentTest;
using content_test::Spinner;
using engine::GameObject;
using nlohmann::json;

namespace {

using Dump = ContentTest;

// References print as paths from the dumped root: "Arm/Hand" for a descendant, "." for the root
// itself, null for an empty reference, and a ":Type" ending where the field refers to a component.
TEST_F(Dump, ShowsPropertiesFieldsAndReferencesAsPaths) {
  GameObject* robot = engine::Resources::Instantiate("Robot");
  const json dump = engine::DumpObject(robot);
  EXPECT_EQ(dump["name"], "Robot");
  EXPECT_EQ(dump["tag"], "Player");
  EXPECT_EQ(dump["layer"], "Player");
  EXPECT_EQ(dump["active"], true);
  EXPECT_EQ(dump["components"][0],
            json::parse(R"({"type": "Spinner", "speed": 45, "target": "Arm/Hand",
                            "flags": ["Arm", ".", "Head/Mesh", null],
                            "partner": "Head/Mesh:Marker"})"));
  const json& arm = dump["children"][0];
  EXPECT_EQ(arm["transform"], json::parse(R"({"position": [1, 0, 0], "rotation": [0, 90, 0],
                                              "scale": [1, 1, 1]})"));
  // Whole component objects are compared, so a missing or an extra field fails the test; the empty
  // list and the null partner have to show too.
  EXPECT_EQ(dump["children"][1]["components"], json::parse(R"([{"type": "Marker", "id": 7},
                            {"type": "Spinner", "speed": 90, "target": "Arm", "flags": [],
                             "partner": null}])"));
}

TEST_F(Dump, ADumpLoadsBackAsTheSameTree) {
  GameObject* robot = engine::Resources::Instantiate("Robot");
  // An enabled component dumps without an "enabled" key, as the exact comparison in the test above
  // shows, so the flag is switched off here to prove that it survives the round trip.
  robot->GetComponent<Spinner>()->SetEnabled(false);
  const json first = engine::DumpObject(robot);
  engine::LogCapture log;
  auto again = engine::Resources::Loader().Parse(first, "Resources/Dump.json", false);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(engine::DumpObject(engine::Resources::Instantiate(*again)), first);
  EXPECT_EQ(first["components"][0]["enabled"], false);
}

TEST_F(Dump, ReferencesOutsideTheTreeDumpFromTheWorldRoots) {
  GameObject* robot = engine::Resources::Instantiate("Robot");
  GameObject* other = engine::Resources::Instantiate("Cube/Cube");
  // The new target lies under another root, where no path from the robot can lead. The leading
  // slash in the result marks a path that starts at the world's roots.
  robot->GetComponent<Spinner>()->target = other->GetTransform()->Find("Mesh");
  EXPECT_EQ(engine::DumpObject(robot)["components"][0]["target"], "/Cube/Mesh");
  EXPECT_EQ(engine::DumpObject(nullptr), json());
}

}  // namespace
