#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

// After every kind of change above a widget, each drawn widget's matrix is the one its
// RectTransform works out afresh (the walk keeps matrices while nothing above them changed).
TEST(UiSystem, DrawnMatricesFollowEveryChangeAboveTheWidgets) {
  UiTestScene scene;
  Image* panel = scene.MakeImage("Panel", {0, 0}, {600, 600});
  RectTransform* row = scene.Widget("Row", panel->GetTransform(), {0, 100}, {500, 100});
  Image* icon = scene.MakeImage("Icon", {-200, 0}, {80, 80}, row->GetTransform());
  scene.MakeImage("Badge", {20, 20}, {30, 30}, icon->GetTransform());
  Image* other = scene.MakeImage("Other", {0, -500}, {300, 200});
  GameObject* plain = GameObject::Create("Plain", other->GetTransform());  // no RectTransform
  scene.MakeImage("InPlain", {10, 10}, {20, 20}, plain->GetTransform());
  Transform* rowT = row->GetTransform();
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"nothing", [] {}},
      {"row moved", [&] { rowT->SetLocalPosition(rowT->LocalPosition() + glm::vec3(7, 3, 0)); }},
      {"panel rotated",
       [&] {
         panel->GetTransform()->SetLocalEulerAngles({0, 0, 30});
       }},
      {"row scaled",
       [&] {
         rowT->SetLocalScale({1.5f, 0.5f, 1});
       }},
      {"field written",
       [&] {
         row->anchoredPosition = {40, -60};
       }},
      {"anchors stretched",
       [&] {
         row->anchorMax = {1, 0.5f};
       }},
      {"screen resized", [] { Canvas::SetScreenSize(720, 1280); }},
      {"reference changed",
       [&] {
         scene.canvas->referenceResolution = {800, 1600};
       }},
      {"match changed", [&] { scene.canvas->matchWidthOrHeight = 1.f; }},
      {"icon re-parented", [&] { icon->GetTransform()->SetParent(other->GetTransform(), false); }},
      {"hidden, then its parent moved",
       [&] {
         icon->GetGameObject()->SetActive(false);
         scene.Step();
         other->GetTransform()->SetLocalPosition({100, 50, 0});
         scene.Step();
         icon->GetGameObject()->SetActive(true);
       }},
      {"plain parent moved",
       [&] {
         plain->GetTransform()->SetLocalPosition({-30, 5, 0});
       }},
      {"a nested canvas made a root, then nested again",
       [&] {
         icon->GetGameObject()->AddComponent<Canvas>();
         scene.Step();
         const glm::vec2 reference = scene.canvas->referenceResolution;
         const float match = scene.canvas->matchWidthOrHeight;
         Object::Destroy(scene.canvas);  // the icon's canvas is a root now
         scene.Step();
         scene.Step();
         // Nested again under a canvas like the one before: nothing above the icon changed.
         scene.canvas = scene.root->AddComponent<Canvas>();
         scene.canvas->referenceResolution = reference;
         scene.canvas->matchWidthOrHeight = match;
       }},
  };
  for (const Change& change : changes) {
    change.apply();
    scene.Step();
    const std::vector<UiDrawItem>& list = scene.engine.GetSystem<UiSystem>()->DrawList();
    ASSERT_EQ(list.size(), 5u) << change.what;
    for (const UiDrawItem& item : list) {
      auto* rect = item.graphic->GetGameObject()->GetComponent<RectTransform>();
      EXPECT_EQ(item.localToCanvas, rect->LocalToCanvas())
          << change.what << ": " << item.graphic->GetGameObject()->Name();
    }
  }
}

// A nested canvas made a root (its outer canvas removed) and then nested again (a canvas added
// back, which moves no Transform) draws where it is nested, not with the matrix of its walk
// as a root: a walk as a root forgets the parent matrix version the rectangle was made from.
// The widget alone, with nothing else drawn (the table above has it among others).
TEST(UiSystem, NestedCanvasDrawsInPlaceAfterItsOuterCanvasGoesAndComesBack) {
  UiTestScene scene;
  RectTransform* nested = scene.Widget("Nested", scene.Root(), {40, -60}, {300, 200});
  nested->GetGameObject()->AddComponent<Canvas>();
  scene.MakeImage("Inside", {10, 20}, {50, 50}, nested->GetTransform());
  scene.Step();
  Object::Destroy(scene.canvas);  // the nested canvas is a root from now on
  scene.Step();
  scene.Step();
  scene.root->AddComponent<Canvas>();  // nested again
  scene.Step();
  const std::vector<UiDrawItem>& list = scene.engine.GetSystem<UiSystem>()->DrawList();
  ASSERT_EQ(list.size(), 1u);
  auto* rect = list[0].graphic->GetGameObject()->GetComponent<RectTransform>();
  EXPECT_EQ(list[0].localToCanvas, rect->LocalToCanvas());
}

}  // namespace
}  // namespace engine
