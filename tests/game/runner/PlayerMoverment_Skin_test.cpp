// PlayerMoverment::SetSkinCube on runners built in code (their behaviour switched off, so
// only the skin changes), and the shipped skins: content/materials.json and the decorations
// of content/Resources/Runner/Skins.json dressing a runner as docs/SKINS.md describes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/content/Color32.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Gradient.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/platform/Log.h"
#include "game/GameComponents.h"
#include "game/runner/PlayerMoverment.h"

namespace stackrunner {
namespace {

// A runner with `skins` decorations, body materials and trail colours (skin i: red 10 * i).
class SetSkinTest : public ::testing::Test {
 protected:
  // Builds the runner with three lists of independent length, so a test can pass content where
  // skinMaterial or skinColorTrail is shorter than SkinObject. Call it before Shown or any use of
  // runner_, body_ and trail_, which stay null until then.
  void MakeRunner(int skins, int materials, int colours) {
    engine::GameObject* root = engine::GameObject::Create("Runner");
    runner_ = root->AddComponent<PlayerMoverment>();
    runner_->SetEnabled(false);
    engine::GameObject* body = engine::GameObject::Create("Body", root->GetTransform());
    body_ = body->AddComponent<engine::MeshRenderer>();
    // Body and trail start with a look that belongs to no skin. A test can then tell "the old look
    // was kept" from "some skin was applied".
    body_->SetMaterial(original_);
    engine::GameObject* trail = engine::GameObject::Create("Trail", root->GetTransform());
    trail_ = trail->AddComponent<engine::TrailRenderer>();
    trail_->colorGradient = engine::Gradient::Constant(engine::kBlack);
    runner_->human = body;
    runner_->Trail = trail;
    for (int i = 0; i < skins; ++i)
      runner_->SkinObject.push_back(
          engine::GameObject::Create("Skin" + std::to_string(i), body->GetTransform()));
    // A separate object per entry: the tests compare materials by pointer, so this shows which
    // entry was taken, not just an equal colour.
    for (int i = 0; i < materials; ++i)
      runner_->skinMaterial.push_back(
          std::make_shared<engine::Material>("Skin" + std::to_string(i)));
    // Green and blue are shared, so red alone tells the skins apart. 10 * i fits a byte up to i =
    // 25 (250). The low alpha of 40 is there to be ignored: the trail is expected to come out
    // opaque.
    for (int i = 0; i < colours; ++i)
      runner_->skinColorTrail.push_back({static_cast<uint8_t>(10 * i), 128, 255, 40});
  }
  // One flag per decoration, in list order, so a single comparison covers both the one that should
  // show and those that should be hidden. It reads each decoration's own active flag, not whether
  // its parents are active.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const auto& skin : runner_->SkinObject) shown.push_back(skin->ActiveSelf());
    return shown;
  }

  // Declared first, so it is built before the members below and destroyed after them. The raw
  // pointers that follow own nothing.
  engine::Engine engine_;
  std::shared_ptr<engine::Material> original_ = std::make_shared<engine::Material>("Original");
  PlayerMoverment* runner_ = nullptr;
  engine::MeshRenderer* body_ = nullptr;
  engine::TrailRenderer* trail_ = nullptr;
};

TEST_F(SetSkinTest, ShowsOnlyTheSkinsDecorationWithItsBodyAndATrailShadingToWhite) {
  MakeRunner(5, 5, 5);
  runner_->SetSkinCube(2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(body_->GetMaterial(), runner_->skinMaterial[2]);
  // A reference to the trail's member, not a copy. It is used only before the next SetSkinCube
  // call, while it still describes skin 2.
  const engine::Gradient& g = trail_->colorGradient;
  ASSERT_EQ(g.ColorKeys().size(), 2u);
  ASSERT_EQ(g.AlphaKeys().size(), 2u);
  // Skin 2 has red 10 * 2 = 20. The entry's alpha of 40 is left out of the expected colour.
  const engine::Color head = engine::ColorFromBytes(20, 128, 255);
  EXPECT_EQ(trail_->ColorAt(0.f), head) << "the skin's colour at the runner, fully opaque";
  EXPECT_EQ(trail_->ColorAt(1.f), engine::kWhite) << "white at the tail";
  EXPECT_EQ(g.AlphaKeys()[0].alpha, 1.f);
  EXPECT_EQ(g.AlphaKeys()[1].alpha, 1.f);

  // A second call on the same runner: decoration 2 has to go away again as decoration 0 appears,
  // and the body and trail must follow. Zero is a real skin here, not "no skin".
  runner_->SetSkinCube(0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(body_->GetMaterial(), runner_->skinMaterial[0]);
  EXPECT_EQ(trail_->ColorAt(0.f), engine::ColorFromBytes(0, 128, 255));
}

// An index without a decoration is handled in two halves: the decorations are all switched off,
// while body material and trail colour stay those of the last valid skin.
TEST_F(SetSkinTest, ASkinNumberOutsideTheListHidesEveryDecorationAndKeepsTheLook) {
  MakeRunner(5, 5, 5);
  // Starting from skin 3 gives the kept look a value of its own (red 30), distinct from the
  // original material, the black trail and skin 0.
  runner_->SetSkinCube(3);
  // 5 is the first index past a list of five, 11 is well past it and -1 lies below it. The cases
  // run on the same runner, so the look also has to survive several bad numbers in a row.
  for (int outside : {5, 11, -1}) {
    SCOPED_TRACE(outside);
    runner_->SetSkinCube(outside);
    EXPECT_EQ(Shown(), std::vector<bool>(5, false));
    EXPECT_EQ(body_->GetMaterial(), runner_->skinMaterial[3]);
    EXPECT_EQ(trail_->ColorAt(0.f), engine::ColorFromBytes(30, 128, 255));
  }
}

// Each list is checked on its own: a missing material or colour is logged and leaves that part of
// the look alone, and the decoration is still switched.
TEST_F(SetSkinTest, ShortLookListsAreReportedAndKeepTheOldLook) {
  MakeRunner(5, 3, 2);  // content with fewer materials and colours than decorations
  engine::LogCapture log;
  // Index 4 exists among the 5 decorations, but the materials end at index 2 and the colours at
  // index 1.
  runner_->SetSkinCube(4);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(body_->GetMaterial(), original_);
  EXPECT_EQ(trail_->ColorAt(0.f), engine::kBlack);
  // The message names the game object in brackets, the list and the index, and is expected once
  // per call, not once per missing entry.
  EXPECT_EQ(
      log.Count(engine::LogLevel::Error, "PlayerMoverment: [Runner] skinMaterial has no entry 4"),
      1);
  EXPECT_EQ(
      log.Count(engine::LogLevel::Error, "PlayerMoverment: [Runner] skinColorTrail has no entry 4"),
      1);
}

// The runner's skin block of docs/SKINS.md: the decorations instanced on the body, and the
// eleven body materials and trail colours.
const char* kSkinnedRunner = R"({
  "name": "Runner",
  "components": [
    {"type": "PlayerMoverment", "enabled": false, "human": "Body", "Trail": "Trail",
     "SkinObject": ["Body/Skins/Skin0", "Body/Skins/Skin1", "Body/Skins/Skin2",
                    "Body/Skins/Skin3", "Body/Skins/Skin4", "Body/Skins/Skin5",
                    "Body/Skins/Skin6", "Body/Skins/Skin7", "Body/Skins/Skin8",
                    "Body/Skins/Skin9", "Body/Skins/Skin10"],
     "skinMaterial": ["Skins/Body0", "Skins/Body1", "Skins/Body2", "Skins/Body3",
                      "Skins/Body4", "Skins/Body5", "Skins/Body6", "Skins/Body7",
                      "Skins/Body8", "Skins/Body9", "Skins/Body10"],
     "skinColorTrail": ["#3fa9f5", "#ff5a4f", "#4fd96b", "#b07cff", "#9fe8ff", "#c8ff4a",
                        "#ff3b3b", "#ff9ccf", "#ffa23f", "#3fe0cf", "#ffe14d"]}
  ],
  "children": [
    {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "Capsule"}],
     "children": [{"template": "Runner/Skins", "transform": {"position": [0, 1, 0]}}]},
    {"name": "Trail", "components": [{"type": "TrailRenderer"}]}
  ]
})";

// Runs SetSkinCube over the shipped content instead of built objects, so a wrong material name,
// decoration path or list length in that content shows up here.
TEST(ShippedSkins, ElevenSkinsEachWithTheirOwnBodyTrailAndDecoration) {
  // The content root has to be set before RegisterGameComponents, which reads the shared materials
  // from it.
  engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR);
  engine::ComponentRegistry::Global().Register<PlayerMoverment>("PlayerMoverment");
  RegisterGameComponents(engine::ComponentRegistry::Global());  // loads the shared materials
  engine::Engine engine;
  // Capturing starts before the parse, so messages from parsing and from instantiating the
  // template are both counted below.
  engine::LogCapture log;
  auto tpl = engine::Resources::Loader().Parse(nlohmann::json::parse(kSkinnedRunner),
                                               "SkinnedRunner", false);
  ASSERT_NE(tpl, nullptr);
  engine::GameObject* root = engine::Resources::Instantiate(*tpl);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "every material and path is known";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  auto* runner = root->GetComponent<PlayerMoverment>();
  const auto* body =
      root->GetTransform()->Find("Body")->GetGameObject()->GetComponent<engine::MeshRenderer>();
  const auto* trail =
      root->GetTransform()->Find("Trail")->GetGameObject()->GetComponent<engine::TrailRenderer>();
  ASSERT_EQ(runner->SkinObject.size(), 11u);

  // Entry i of each list is the colour seen while skin i was worn. The pairwise comparison after
  // the loop relies on that order for its messages.
  std::vector<engine::Color> bodies, trails;
  for (int skin = 0; skin < 11; ++skin) {
    SCOPED_TRACE(skin);
    runner->SetSkinCube(skin);
    // All eleven are looked at for each skin, so a decoration left on from the previous pass fails
    // as well as one that does not appear.
    for (int i = 0; i < 11; ++i)
      EXPECT_EQ(runner->SkinObject[i]->ActiveSelf(), i == skin) << "decoration " << i;
    // Skin 0 is the plain runner; every other skin wears something.
    const auto parts = runner->SkinObject[skin]->GetComponentsInChildren<engine::MeshRenderer>();
    EXPECT_EQ(parts.empty(), skin == 0);
    // Read back from the renderer and the trail, not from the skin lists, so this also proves that
    // the look was applied.
    bodies.push_back(body->GetMaterial()->color);
    trails.push_back(trail->ColorAt(0.f));
  }
  // Visibly different: no two bodies nor two trail heads share a colour.
  for (int a = 0; a < 11; ++a)
    for (int b = a + 1; b < 11; ++b) {
      // Distance in RGB with alpha dropped. A difference of 0.1 in one channel alone is too
      // little, while 0.1 in all three gives about 0.173 and passes.
      EXPECT_GT(glm::distance(glm::vec3(bodies[a]), glm::vec3(bodies[b])), 0.15f)
          << "bodies " << a << " and " << b;
      // The limit is lower than for the bodies because the two reds are close: #ff5a4f and #ff3b3b
      // differ by 31 in green and 20 in blue, 36.9 / 255 or about 0.145. That passes 0.1 but would
      // fail 0.15.
      EXPECT_GT(glm::distance(glm::vec3(trails[a]), glm::vec3(trails[b])), 0.1f)
          << "trails " << a << " and " << b;
    }
}

}  // namespace
}  // namespace stackrunner
