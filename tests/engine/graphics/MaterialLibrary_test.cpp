/*
 * Covers finding, creating and loading named materials, and how a MeshRenderer holds one. A
 * material is a shared object, so an edit shows up for each holder, while MaterialInstance gives
 * one renderer a copy of its own to edit. Missing names and bad fields are logged and replaced by
 * defaults, so drawing can go on.
 */
#include "engine/graphics/MaterialLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

TEST(MaterialLibrary, StartsWithBuiltInDefaults) {
  MaterialLibrary library;
  for (const char* name : {MaterialLibrary::kDefault, MaterialLibrary::kUnlit,
                           MaterialLibrary::kParticle, MaterialLibrary::kTrail}) {
    SCOPED_TRACE(name);
    ASSERT_NE(library.Find(name), nullptr);
    EXPECT_EQ(library.Find(name)->name, name);
  }
  EXPECT_TRUE(library.Default()->lit);
  EXPECT_FALSE(library.Find(MaterialLibrary::kUnlit)->lit);
}

TEST(MaterialLibrary, MissingNameLogsAndFallsBackToDefault) {
  MaterialLibrary library;
  LogCapture log;
  EXPECT_EQ(library.Find("Skins/Nope"), nullptr);
  EXPECT_EQ(log.Entries().size(), 0u) << "Find is a quiet question";
  // Get answers a missing name with the Default material itself where Find gives null, and logs
  // one error for it.
  EXPECT_EQ(library.Get("Skins/Nope"), library.Default());
  EXPECT_EQ(log.Count(LogLevel::Error, "Material: [Skins/Nope] not found, using Default"), 1);
}

TEST(MaterialLibrary, CreatedMaterialsAreSharedAndResetForgetsThem) {
  MaterialLibrary library;
  auto red = library.Create("Skins/Red", Color(1, 0, 0, 1));
  EXPECT_EQ(library.Get("Skins/Red"), red);
  // The edit reaches the library because Create and Get hand out the same object.
  red->emission = {0.5f, 0.f, 0.f};
  EXPECT_EQ(library.Get("Skins/Red")->emission, glm::vec3(0.5f, 0.f, 0.f));
  library.Reset();
  EXPECT_EQ(library.Find("Skins/Red"), nullptr);
  EXPECT_NE(library.Find(MaterialLibrary::kDefault), nullptr);
}

TEST(MaterialLibrary, LoadsFileAndNamesEachBadField) {
  // The process id keeps test runs going on at the same time from sharing one file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("stackrunner_materials_" + std::to_string(getpid()) + ".json");
  // The unnamed stream is closed at the end of this statement, so the text is written out before
  // LoadFile opens it.
  std::ofstream(path) << R"({"materials": {
      "Lava": {"color": "#FF5A1F", "emission": [1, 0.3, 0], "lit": false},
      "Coin": {"color": [1, 0.8, 0.1, 0.5], "texture": "Textures/coin.png"},
      "Bad":  {"color": "orange", "lit": "yes", "shine": 2}}})";
  MaterialLibrary library;
  LogCapture log;
  // Bad counts as loaded: a wrong field costs only that field, which keeps its default, here white
  // and lit.
  EXPECT_EQ(library.LoadFile(path.string()), 3);
  std::filesystem::remove(path);

  auto lava = library.Find("Lava");
  ASSERT_NE(lava, nullptr);
  // 5A is the green byte of #FF5A1F: 90 / 255 is about 0.353, with no gamma conversion on the way.
  EXPECT_NEAR(lava->color.g, 0x5A / 255.f, 1e-6);
  EXPECT_EQ(lava->emission, glm::vec3(1.f, 0.3f, 0.f));
  EXPECT_FALSE(lava->lit);
  auto coin = library.Find("Coin");
  EXPECT_TRUE(coin->IsTransparent());
  EXPECT_EQ(coin->texturePath, "Textures/coin.png");
  auto bad = library.Find("Bad");
  EXPECT_EQ(bad->color, kWhite);
  EXPECT_TRUE(bad->lit);
  EXPECT_EQ(log.Count(LogLevel::Error, "/materials/Bad/color expected"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "/materials/Bad/lit expected true or false, using lit"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "/materials/Bad/shine is not a material field"), 1);
  EXPECT_TRUE(log.Contains(path.string()));
}

TEST(MaterialLibrary, UnreadableFileAddsNothing) {
  MaterialLibrary library;
  LogCapture log;
  EXPECT_EQ(library.LoadFile("/nonexistent/materials.json"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "Material: [/nonexistent/materials.json] cannot be read"),
            1);
}

TEST(MeshRenderer, DrawsWithDefaultUntilGivenAMaterialAndInstancesStayPrivate) {
  Engine e;
  MaterialLibrary& shared = MaterialLibrary::Shared();
  auto skin = std::make_shared<Material>("Skin", Color(0, 0, 1, 1));
  MeshRenderer* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
  MeshRenderer* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
  EXPECT_EQ(a->GetMaterial(), shared.Default());

  a->SetMaterial(skin);
  b->SetMaterial(skin);
  // From here on a draws with a red copy of its own, while b still points at the blue skin.
  a->MaterialInstance().color = Color(1, 0, 0, 1);
  EXPECT_EQ(skin->color, Color(0, 0, 1, 1)) << "the shared material is untouched";
  EXPECT_EQ(b->GetMaterial(), skin);
  EXPECT_EQ(a->GetMaterial()->color, Color(1, 0, 0, 1));

  // Null drops the private copy as well, so the red does not come back.
  a->SetMaterial(nullptr);
  EXPECT_EQ(a->GetMaterial(), shared.Default());
}

}  // namespace
}  // namespace engine
