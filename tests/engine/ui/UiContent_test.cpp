/*
 * Loads a whole panel from JSON and checks what its fields become on live components. The text
 * goes through the loader's Parse, then Instantiate builds the objects, and one engine step runs
 * before the results are read. The expected places assume a canvas of 1080 by 1920 units.
 */
#include "engine/ui/UiContent.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/content/Resources.h"
#include "engine/content/TemplateLoader.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

TEST(UiContent, APanelTemplateLoadsItsLayoutAndWidgets) {
  Engine engine;
  // The final false has the document read as a template and not as a scene.
  const auto tpl = Resources::Loader().Parse(nlohmann::json::parse(R"({
    "name": "PanelPause",
    "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 3}],
    "children": [
      {"name": "Card", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [-100, -200]},
        {"type": "Image", "color": [255, 255, 255, 128], "sliced": true,
         "fillMethod": "Radial360"}]},
      {"name": "Toast", "transform": {"position": [-60, 0, 0]}, "components": [
        {"type": "RectTransform"},
        {"type": "Text", "text": "GOOD JOB!", "alignment": "UpperCenter", "outline": true}]},
      {"name": "sliderMusic", "components": [
        {"type": "RectTransform", "sizeDelta": [600, 40]}, {"type": "Image"},
        {"type": "Slider", "maxValue": 10, "wholeNumbers": true, "value": 20,
         "handleRect": "sliderMusic/Handle"}],
       "children": [{"name": "Handle", "components": [
        {"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}]}]}
    ]})"),
                                             "Resources/UI/PanelPause.json", false);
  // Capturing starts after Parse, so the check below covers only what instantiating logs.
  LogCapture log;
  ASSERT_NE(tpl, nullptr);
  GameObject* panel = Resources::Instantiate(*tpl);
  ASSERT_NE(panel, nullptr);
  // The message is streamed only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
  engine.Step(0.02f);

  EXPECT_EQ(panel->GetComponent<Canvas>()->sortingOrder, 3);
  GameObject* card = panel->GetTransform()->Find("Card")->GetGameObject();
  const Rect cardRect = card->GetComponent<RectTransform>()->CanvasRect();
  // Stretched over the canvas, the card is 1080 - 100 by 1920 - 200 units; the centred pivot
  // splits the margins evenly, 50 at each side and 100 at top and bottom.
  EXPECT_EQ(cardRect.min, glm::vec2(50, 100));
  EXPECT_EQ(cardRect.size, glm::vec2(980, 1720));
  const Image* image = card->GetComponent<Image>();
  EXPECT_NEAR(image->color.a, 128.f / 255.f, 1e-6f) << "colours are 8-bit channels";
  EXPECT_TRUE(image->sliced);
  EXPECT_EQ(image->fillMethod, FillMethod::Radial360);

  // The default anchors sit at the parent's centre, so the anchored position equals the
  // Transform's own.
  GameObject* toast = panel->GetTransform()->Find("Toast")->GetGameObject();
  EXPECT_EQ(toast->GetComponent<Text>()->alignment, TextAlignment::UpperCenter);
  EXPECT_EQ(toast->GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(-60, 0))
      << "a position given only on the Transform is kept";

  const Slider* slider =
      panel->GetTransform()->Find("sliderMusic")->GetGameObject()->GetComponent<Slider>();
  EXPECT_EQ(slider->Value(), 10.f) << "the value is clamped to the range the file gives";
  // This also proves that the path "sliderMusic/Handle" was resolved to the child. At 10 of 10 the
  // handle sits at the track's right end, 540 + 300 = 840.
  EXPECT_EQ(slider->handleRect->CanvasPosition(), glm::vec2(840, 960));
}

}  // namespace
}  // namespace engine
