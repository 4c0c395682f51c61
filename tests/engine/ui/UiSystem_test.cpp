#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing_support::UiTestScene;

std::vector<std::string> DrawnNames(const UiSystem& ui) {
  std::vector<std::string> names;
  for (const UiDrawItem& item : ui.DrawList())
    names.push_back(item.graphic->GetGameObject()->Name());
  return names;
}

TEST(UiSystem, DrawsParentsBeforeChildrenSiblingsInOrderAndCanvasesBySortingOrder) {
  UiTestScene scene;
  GameObject* top = GameObject::Create("Overlay");
  top->AddComponent<RectTransform>();
  top->AddComponent<Canvas>()->sortingOrder = -1;  // below the scene's canvas
  scene.MakeImage("Toast", {0, 0}, {100, 100}, top->GetTransform());

  Image* panel = scene.MakeImage("Panel", {0, 0}, {600, 600});
  scene.MakeImage("Title", {0, 200}, {400, 80}, panel->GetTransform());
  scene.MakeImage("Hidden", {0, 0}, {10, 10}, panel->GetTransform())
      ->GetGameObject()
      ->SetActive(false);
  scene.MakeImage("Close", {250, 250}, {80, 80}, panel->GetTransform());
  scene.MakeImage("Later", {0, -700}, {200, 200});
  scene.Step();
  EXPECT_EQ(DrawnNames(*scene.engine.GetSystem<UiSystem>()),
            (std::vector<std::string>{"Toast", "Panel", "Title", "Close", "Later"}));
}

TEST(UiSystem, CarriesGroupAlphaAndTheWidgetsPlaceToTheRenderer) {
  UiTestScene scene;
  Image* card = scene.MakeImage("Card", {0, 0}, {600, 600});
  card->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform* label = scene.Widget("Label", card->GetTransform(), {100, 0}, {200, 50});
  label->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Text* text = label->GetGameObject()->AddComponent<Text>();
  text->color = Color(1, 1, 1, 0.8f);
  scene.Step();
  const UiDrawItem& item = scene.engine.GetSystem<UiSystem>()->DrawList().back();
  ASSERT_EQ(item.graphic, text);
  EXPECT_FLOAT_EQ(item.alpha, 0.25f);
  EXPECT_FLOAT_EQ(text->EffectiveColor(item.alpha).a, 0.2f);
  const glm::vec2 centre = glm::vec2(item.localToCanvas * glm::vec4(item.rect.Center(), 0, 1));
  EXPECT_EQ(centre, glm::vec2(640, 960));
  EXPECT_EQ(item.rect.size, glm::vec2(200, 50));
}

}  // namespace
}  // namespace engine
