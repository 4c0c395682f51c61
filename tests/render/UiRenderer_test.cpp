// What a drawn frame of the interface must show: images and texts where their layout puts
// them, in sibling order, with fills, rounded sprites, group alpha, press feedback and the
// canvas scaled to the window; all of it in one draw call.

#include <string>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/render/RenderFixture.h"

namespace {

using rendertest::Frame;
using rendertest::Near;

// A quarter of the 1080 x 1920 reference layout, so four layout units make one pixel in most tests
// here.
constexpr int kWidth = 270;
constexpr int kHeight = 480;
const glm::vec3 kBackground(0.1f, 0.12f, 0.2f);

// Tests add widgets under one canvas in layout units, draw a frame, then turn a widget's layout
// rectangle back into pixels to sample. PixelRect and PixelAt are used after a frame of the wanted
// size has been drawn, because the canvas scale follows the window.
class UiRender : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base SetUp does not stop this function. When it happens canvas_ stays null,
    // which does no harm because the test body is not run.
    if (IsSkipped()) return;
    // No camera: the frame behind the interface is the horizon colour, made dark here.
    engine::RenderSettings::Current().skyHorizonColor = glm::vec4(kBackground, 1.f);
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    canvas_ = root->AddComponent<engine::Canvas>();
  }

  // Both anchors are the same point, so sizeDelta is the plain size and anchoredPosition the
  // offset of the centre from that point. Anchor (0, 1) with position (200, -150) puts the centre
  // 200 right of and 150 below the top-left corner.
  engine::RectTransform* AddRect(const std::string& name, engine::Transform* parent,
                                 const glm::vec2& anchor, const glm::vec2& position,
                                 const glm::vec2& size) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
  }
  // Without a parent the image goes directly under the canvas, after the widgets added before it,
  // and is therefore drawn over them.
  engine::Image* AddImage(const std::string& name, const glm::vec2& anchor,
                          const glm::vec2& position, const glm::vec2& size,
                          const engine::Color& color, engine::Transform* parent = nullptr) {
    engine::RectTransform* r =
        AddRect(name, parent != nullptr ? parent : canvas_->GetTransform(), anchor, position, size);
    auto* image = r->GetGameObject()->AddComponent<engine::Image>();
    image->color = color;
    return image;
  }
  // The colour is left as the component sets it. The tests find the text by its light ink, so they
  // depend on that colour being bright in red.
  engine::Text* AddText(const std::string& text, const glm::vec2& anchor, const glm::vec2& size,
                        engine::TextAlignment alignment) {
    engine::RectTransform* r = AddRect("Text", canvas_->GetTransform(), anchor, {0, 0}, size);
    auto* t = r->GetGameObject()->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = 90.f;
    t->alignment = alignment;
    return t;
  }

  /// The pixel rectangle (min, max; bottom-left origin) a widget covers in a kWidth x kHeight
  /// frame.
  static glm::vec4 PixelRect(engine::RectTransform& r) {
    const engine::Rect c = r.CanvasRect();
    // A 300 x 200 image centred in the reference layout spans 390 to 690 across and 860 to 1060
    // up. At a scale of 0.25 that is pixels 97.5 to 172.5 and 215 to 265.
    const float s = r.RootCanvas()->ScaleFactor();
    return {c.min.x * s, c.min.y * s, c.Max().x * s, c.Max().y * s};
  }
  // Takes a point in the widget's own proportions, (0, 0) at the bottom left and (1, 1) at the top
  // right. The result is cut to a whole pixel, so a value of 1 may already lie outside the widget;
  // tests near an edge stay slightly below it.
  static glm::ivec2 PixelAt(engine::RectTransform& r, const glm::vec2& t) {
    const glm::vec4 p = PixelRect(r);
    return {static_cast<int>(p.x + (p.z - p.x) * t.x), static_cast<int>(p.y + (p.w - p.y) * t.y)};
  }

  engine::Canvas* canvas_ = nullptr;
};

TEST_F(UiRender, ImageDrawnWhereItsLayoutPutsIt) {
  struct Case {
    glm::vec2 anchor, position, size;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {0, 0}, {300, 200}},     // centre
      {{0.f, 1.f}, {200, -150}, {240, 160}},  // top-left corner
      {{1.f, 0.f}, {-220, 180}, {200, 300}},  // bottom-right corner
      {{0.5f, 1.f}, {0, -100}, {900, 100}},   // a bar along the top
  };
  for (const Case& c : cases) {
    engine::Image* image = AddImage("Image", c.anchor, c.position, c.size, {1.f, 0.f, 0.f, 1.f});
    const Frame frame = StepAndRender(kWidth, kHeight);
    engine::RectTransform& r = *image->GetRectTransform();
    const glm::vec4 px = PixelRect(r);
    const glm::ivec2 centre = PixelAt(r, {0.5f, 0.5f});
    EXPECT_TRUE(Near(frame.At(centre.x, centre.y), {1.f, 0.f, 0.f}))
        << "anchor " << c.anchor.x << "," << c.anchor.y;
    // Just outside each side: the background.
    const int midX = (static_cast<int>(px.x) + static_cast<int>(px.z)) / 2;
    const int midY = (static_cast<int>(px.y) + static_cast<int>(px.w)) / 2;
    // The checks beside the image are made only where two pixels further out is still inside the
    // frame. Two are needed because an edge may cut through a pixel: a left side at 97.5 partly
    // covers pixel 97, and 95 is clear of it.
    if (px.x >= 3) {
      EXPECT_TRUE(Near(frame.At(static_cast<int>(px.x) - 2, midY), kBackground));
    }
    if (px.z < kWidth - 3) {
      EXPECT_TRUE(Near(frame.At(static_cast<int>(px.z) + 2, midY), kBackground));
    }
    if (px.y >= 3) {
      EXPECT_TRUE(Near(frame.At(midX, static_cast<int>(px.y) - 2), kBackground));
    }
    if (px.w < kHeight - 3) {
      EXPECT_TRUE(Near(frame.At(midX, static_cast<int>(px.w) + 2), kBackground));
    }
    // Removed so that the next layout is judged against an empty background.
    engine::Object::Destroy(image->GetGameObject());
  }
}

TEST_F(UiRender, LaterSiblingsAreDrawnOverEarlierOnes) {
  engine::Image* red = AddImage("Red", {0.5f, 0.5f}, {0, 0}, {400, 400}, {1.f, 0.f, 0.f, 1.f});
  AddImage("Green", {0.5f, 0.5f}, {0, 0}, {400, 400}, {0.f, 1.f, 0.f, 1.f});
  const glm::ivec2 centre(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(Near(StepAndRender(kWidth, kHeight).At(centre.x, centre.y), {0.f, 1.f, 0.f}));
  // The two images have the same size and place, so the centre shows whichever is drawn last.
  // Moving red after a frame was drawn also shows that the order is read again for each frame.
  red->GetTransform()->SetAsLastSibling();
  EXPECT_TRUE(Near(StepAndRender(kWidth, kHeight).At(centre.x, centre.y), {1.f, 0.f, 0.f}));
}

TEST_F(UiRender, LinearFillsDrawTheFilledPartOnly) {
  // The origin names the side the fill grows from: 0 is left or bottom, 1 is right or top. Each
  // method is tried from both sides, so ignoring the origin would fail half of the cases.
  struct Case {
    engine::FillMethod method;
    int origin;
    glm::vec2 filled, empty;  // normalised points of the image
  };
  const Case cases[] = {
      {engine::FillMethod::Horizontal, 0, {0.2f, 0.5f}, {0.8f, 0.5f}},
      {engine::FillMethod::Horizontal, 1, {0.8f, 0.5f}, {0.2f, 0.5f}},
      {engine::FillMethod::Vertical, 0, {0.5f, 0.2f}, {0.5f, 0.8f}},
      {engine::FillMethod::Vertical, 1, {0.5f, 0.8f}, {0.5f, 0.2f}},
  };
  for (const Case& c : cases) {
    engine::Image* bar = AddImage("Bar", {0.5f, 0.5f}, {0, 0}, {800, 600}, {1.f, 1.f, 0.f, 1.f});
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    // Half full puts the boundary at 0.5, well away from the sampled points at 0.2 and 0.8.
    bar->fillAmount = 0.5f;
    const Frame frame = StepAndRender(kWidth, kHeight);
    const glm::ivec2 filled = PixelAt(*bar->GetRectTransform(), c.filled);
    const glm::ivec2 empty = PixelAt(*bar->GetRectTransform(), c.empty);
    EXPECT_TRUE(Near(frame.At(filled.x, filled.y), {1.f, 1.f, 0.f}))
        << engine::ToString(c.method) << " origin " << c.origin;
    EXPECT_TRUE(Near(frame.At(empty.x, empty.y), kBackground))
        << engine::ToString(c.method) << " origin " << c.origin;
    engine::Object::Destroy(bar->GetGameObject());
  }
}

TEST_F(UiRender, RadialFillDrawsASliceFromItsOriginInItsDirection) {
  // Origin 0 starts at the bottom, 1 at the right and 2 at the top. Clockwise from the bottom
  // therefore goes to the lower-left quarter, and from the right to the lower-right one.
  struct Case {
    int origin;
    bool clockwise;
    float fill;
    glm::vec2 size;
    glm::vec2 filled, empty;
  };
  // A quarter turn: from the top clockwise is the upper-right quarter, and so on. Angles
  // are taken in the image's own proportions: an eighth of a turn on a wide image reaches
  // its corner's diagonal, not 45 degrees on screen.
  const Case cases[] = {
      {2, true, 0.25f, {600, 600}, {0.75f, 0.75f}, {0.25f, 0.75f}},
      {2, false, 0.25f, {600, 600}, {0.25f, 0.75f}, {0.75f, 0.75f}},
      {0, true, 0.25f, {600, 600}, {0.25f, 0.25f}, {0.75f, 0.25f}},
      {1, true, 0.25f, {600, 600}, {0.75f, 0.25f}, {0.75f, 0.75f}},
      {2, true, 0.125f, {900, 450}, {0.8f, 0.9f}, {0.9f, 0.7f}},
  };
  for (const Case& c : cases) {
    engine::Image* timer = AddImage("Timer", {0.5f, 0.5f}, {0, 0}, c.size, engine::kWhite);
    timer->fillMethod = engine::FillMethod::Radial360;
    timer->fillOrigin = c.origin;
    timer->fillClockwise = c.clockwise;
    // The last case tells the two ways of measuring apart. From the centre, (0.8, 0.9) is 0.3
    // across and 0.4 up, about 37 degrees from the top and inside the 45-degree slice. Measured in
    // pixels on the 900 x 450 image it would be about 56 degrees and stay empty.
    timer->fillAmount = c.fill;
    const Frame frame = StepAndRender(kWidth, kHeight);
    const glm::ivec2 filled = PixelAt(*timer->GetRectTransform(), c.filled);
    const glm::ivec2 empty = PixelAt(*timer->GetRectTransform(), c.empty);
    EXPECT_TRUE(Near(frame.At(filled.x, filled.y), {1.f, 1.f, 1.f}))
        << "origin " << c.origin << (c.clockwise ? " clockwise" : " counter-clockwise");
    EXPECT_TRUE(Near(frame.At(empty.x, empty.y), kBackground))
        << "origin " << c.origin << (c.clockwise ? " clockwise" : " counter-clockwise");
    engine::Object::Destroy(timer->GetGameObject());
  }
}

TEST_F(UiRender, RoundSpritesLeaveTheirCornersOutAndIconsShowTheirPicture) {
  engine::Image* card = AddImage("Card", {0.3f, 0.7f}, {0, 0}, {400, 400}, engine::kWhite);
  card->sprite = "UI/RoundedRect";
  engine::Image* dot = AddImage("Dot", {0.7f, 0.7f}, {0, 0}, {300, 300}, engine::kWhite);
  dot->sprite = "UI/Circle";
  engine::Image* coin = AddImage("Coin", {0.5f, 0.3f}, {0, 0}, {300, 300}, engine::kWhite);
  coin->sprite = "UI/Coin";
  const Frame frame = StepAndRender(kWidth, kHeight);
  for (engine::Image* round : {card, dot}) {
    const glm::ivec2 centre = PixelAt(*round->GetRectTransform(), {0.5f, 0.5f});
    // About one pixel in from the corner: inside the image's rectangle, but outside the rounded
    // shape, so the background must show through.
    const glm::ivec2 corner = PixelAt(*round->GetRectTransform(), {0.01f, 0.99f});
    EXPECT_TRUE(Near(frame.At(centre.x, centre.y), {1.f, 1.f, 1.f})) << round->sprite;
    EXPECT_TRUE(Near(frame.At(corner.x, corner.y), kBackground)) << round->sprite;
  }
  // The coin's face is gold: much more red and green than blue.
  const glm::ivec2 face = PixelAt(*coin->GetRectTransform(), {0.5f, 0.2f});
  // Averaged over a small patch, so that fine detail in the coin's picture does not decide the
  // result.
  const glm::vec3 gold = frame.Mean(face.x, face.y, 2);
  EXPECT_GT(gold.r, 0.7f);
  EXPECT_GT(gold.g, 0.45f);
  EXPECT_LT(gold.b, 0.4f);
}

TEST_F(UiRender, SelectedFrameIsGreenRoundATintedInsideAndFadeClearsDownwards) {
  // 400 units are 100 pixels here: the frame's border is about 4 pixels wide.
  engine::Image* chosen =
      AddImage("Chosen", {0.3f, 0.6f}, {0, 0}, {400, 400}, {0.f, 0.f, 1.f, 1.f});
  chosen->sprite = "UI/Selected";
  engine::Image* sky = AddImage("Sky", {0.75f, 0.4f}, {0, 0}, {300, 600}, engine::kWhite);
  sky->sprite = "UI/Fade";
  const Frame frame = StepAndRender(kWidth, kHeight);
  // The border keeps this green although the image is tinted blue, so it cannot come from the
  // image's colour.
  const glm::vec3 green(0.26f, 0.77f, 0.39f);
  // The image is 100 pixels high, so 0.985 lies about 1.5 pixels below its top edge, inside the
  // border and clear of the outermost row.
  const glm::ivec2 border = PixelAt(*chosen->GetRectTransform(), {0.5f, 0.985f});
  const glm::ivec2 inside = PixelAt(*chosen->GetRectTransform(), {0.5f, 0.5f});
  const glm::ivec2 corner = PixelAt(*chosen->GetRectTransform(), {0.01f, 0.99f});
  EXPECT_TRUE(Near(frame.At(border.x, border.y), green));
  // The inside is the image's own colour with 12 percent of the green mixed in: blue (0, 0, 1)
  // becomes about (0.03, 0.09, 0.93).
  EXPECT_TRUE(Near(frame.At(inside.x, inside.y), glm::mix(glm::vec3(0, 0, 1), green, 0.12f)));
  EXPECT_TRUE(Near(frame.At(corner.x, corner.y), kBackground));
  // Reads the fade along its middle column; t runs from 0 at the bottom to 1 at the top. The three
  // checks below expect it opaque at the top, half mixed with the background midway and clear at
  // the bottom.
  const auto at = [&](float t) {
    const glm::ivec2 p = PixelAt(*sky->GetRectTransform(), {0.5f, t});
    return frame.At(p.x, p.y);
  };
  EXPECT_TRUE(Near(at(0.98f), glm::vec3(1.f)));
  EXPECT_TRUE(Near(at(0.5f), glm::mix(kBackground, glm::vec3(1.f), 0.5f)));
  EXPECT_TRUE(Near(at(0.02f), kBackground));
}

TEST_F(UiRender, TextIsDrawnInsideItsRectangleOnTheAlignedSide) {
  struct Case {
    engine::TextAlignment alignment;
    int third;  // 0 left, 1 middle, 2 right third of the rectangle holds the ink
  };
  const Case cases[] = {{engine::TextAlignment::MiddleLeft, 0},
                        {engine::TextAlignment::MiddleCenter, 1},
                        {engine::TextAlignment::MiddleRight, 2}};
  for (const Case& c : cases) {
    engine::Text* text = AddText("88", {0.5f, 0.5f}, {900, 300}, c.alignment);
    const Frame frame = StepAndRender(kWidth, kHeight);
    const glm::vec4 px = PixelRect(*text->GetRectTransform());
    int inThird[3] = {0, 0, 0}, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // The background's red is 0.1, so it never counts as ink. Faint pixels on the rim of a
        // glyph are passed over as well, which lowers the counts a little.
        if (frame.At(x, y).r < 0.7f) continue;  // white ink only
        const bool inside = x >= px.x && x <= px.z && y >= px.y && y <= px.w;
        if (!inside) {
          ++outside;
          continue;
        }
        // The rectangle is 225 pixels wide, so each third is 75: a pixel 80 from the left falls
        // into third 1. A pixel exactly on the right edge would give 3, and the limit keeps it in
        // the last of the three counters.
        ++inThird[std::min(2, static_cast<int>((x - px.x) / ((px.z - px.x) / 3.f)))];
      }
    }
    EXPECT_EQ(outside, 0) << engine::ToString(c.alignment);
    // Without a minimum of ink, text that was not drawn at all would pass the checks for empty
    // thirds and for nothing outside.
    EXPECT_GT(inThird[c.third], 150) << engine::ToString(c.alignment);
    for (int t = 0; t < 3; ++t)
      if (t != c.third) {
        EXPECT_EQ(inThird[t], 0) << engine::ToString(c.alignment) << " third " << t;
      }
    // Text left over from this alignment would put ink into a third that has to be empty for the
    // next one.
    engine::Object::Destroy(text->GetGameObject());
  }
}

TEST_F(UiRender, LongTextWrapsOntoLinesWithinItsWidth) {
  engine::Text* text = AddText("drag to start drag to start", {0.5f, 0.5f}, {700, 800},
                               engine::TextAlignment::UpperCenter);
  text->fontSize = 70.f;
  const Frame frame = StepAndRender(kWidth, kHeight);
  const glm::vec4 px = PixelRect(*text->GetRectTransform());
  int lines = 0, outside = 0;
  bool previousRowInked = false;
  // Goes down row by row and counts each change from an empty row to an inked one. Lines are told
  // apart by at least one empty row between them; if their ink touched, they would count as one.
  for (int y = kHeight - 1; y >= 0; --y) {
    bool ink = false;
    for (int x = 0; x < kWidth; ++x) {
      if (frame.At(x, y).r < 0.7f) continue;
      ink = true;
      // Only the left and right sides are checked, since wrapping limits the width.
      if (x < px.x || x > px.z) ++outside;
    }
    if (ink && !previousRowInked) ++lines;  // a band of inked rows starts
    previousRowInked = ink;
  }
  EXPECT_EQ(outside, 0);
  // A lower bound only, because the exact places of the breaks depend on the widths of the glyphs.
  EXPECT_GE(lines, 2);
}

TEST_F(UiRender, CanvasScalesFromTheReferenceToAnyWindow) {
  engine::Image* image =
      AddImage("Badge", {0.f, 1.f}, {160, -160}, {200, 200}, {0.f, 0.5f, 1.f, 1.f});
  // The first two windows have the shape of the reference and the third is narrower for its
  // height, so there the two directions cannot both match the reference and the corner anchor has
  // to hold the badge in place.
  for (glm::ivec2 size : {glm::ivec2(270, 480), glm::ivec2(540, 960), glm::ivec2(360, 780)}) {
    const Frame frame = StepAndRender(size.x, size.y);
    // Read after the frame, when the canvas has taken on the new window size. The test takes the
    // scale from the canvas and checks only that the drawing agrees with it.
    const float s = canvas_->ScaleFactor();
    // 160 layout units from the left, 160 down from the top, whatever the window.
    const glm::ivec2 centre(static_cast<int>(160 * s), static_cast<int>(size.y - 160 * s));
    EXPECT_TRUE(Near(frame.At(centre.x, centre.y), {0.f, 0.5f, 1.f})) << size.x << "x" << size.y;
    // The badge reaches from 60 to 260 units across, so 280 is 20 units past its right side: 5
    // pixels in the smallest window.
    const glm::ivec2 outside(static_cast<int>(280 * s), centre.y);
    EXPECT_TRUE(Near(frame.At(outside.x, outside.y), kBackground)) << size.x << "x" << size.y;
  }
  (void)image;
}

TEST_F(UiRender, CanvasGroupAlphaFadesEverythingBelowIt) {
  engine::Image* panel = AddImage("Panel", {0.5f, 0.5f}, {0, 0}, {600, 600}, engine::kWhite);
  engine::Image* child = AddImage("Child", {0.5f, 0.5f}, {0, 0}, {200, 200}, {1.f, 0.f, 0.f, 1.f},
                                  panel->GetTransform());
  (void)child;
  // Set on the panel only; the child has no group of its own and must take over the alpha from
  // above.
  panel->GetGameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  const Frame frame = StepAndRender(kWidth, kHeight);
  const glm::vec3 mixWhite = glm::mix(kBackground, glm::vec3(1.f), 0.5f);
  // The child covers the middle third of the panel, so a tenth of the way across only the panel
  // lies over the background.
  const glm::ivec2 edge = PixelAt(*panel->GetRectTransform(), {0.1f, 0.5f});
  EXPECT_TRUE(Near(frame.At(edge.x, edge.y), mixWhite));
  const glm::vec3 centre = frame.At(kWidth / 2, kHeight / 2);
  // Each image is blended on its own, panel first and then child, so the white panel shows through
  // the half-clear red: about (0.78, 0.28, 0.3). Flattening the group before fading it would give
  // (0.55, 0.06, 0.1) instead.
  EXPECT_TRUE(Near(centre, glm::mix(mixWhite, glm::vec3(1.f, 0.f, 0.f), 0.5f)));
}

TEST_F(UiRender, HeldButtonIsDrawnInItsPressedTintWhereItsLayoutPutsIt) {
  // The renderer adds no sink or shrink of its own: a button that moves when pressed (the
  // game's) moves itself, and a second move here doubled it. Half the reference size: a
  // layout unit is half a pixel, so a 5-unit sink would be 2.5 pixels.
  constexpr int kW = 540, kH = 960;
  const glm::vec3 green(0.2f, 0.8f, 0.3f);
  engine::Image* face =
      AddImage("Button", {0.5f, 0.5f}, {0, 0}, {500, 200}, {0.2f, 0.8f, 0.3f, 1.f});
  auto* button = face->GetGameObject()->AddComponent<engine::Button>();
  button->pressedColor = {0.5f, 0.5f, 0.5f, 1.f};
  engine::Text* label =
      AddText("GO", {0.5f, 0.5f}, {480, 180}, engine::TextAlignment::MiddleCenter);
  // Made a child of the button face, so the label is drawn over it and belongs to the button as it
  // would in the game.
  label->GetTransform()->SetParent(face->GetTransform(), false);
  const Frame up = StepAndRender(kW, kH);
  const glm::vec4 r = PixelRect(*face->GetRectTransform());
  const int cx = static_cast<int>((r.x + r.z) * 0.5f), cy = static_cast<int>((r.y + r.w) * 0.5f);
  // The face covers x 145 to 395 and y 430 to 530, so this is row 529, the last one covered. The
  // point below the bottom is row 428. A sink of 2.5 pixels would bare the first and cover the
  // second, so either check would notice it.
  const glm::ivec2 topRow(cx + 40, static_cast<int>(r.w) - 1);
  const glm::ivec2 belowBottom(cx + 40, static_cast<int>(r.y) - 2);
  const glm::ivec2 leftColumn(static_cast<int>(r.x) + 1, cy);
  EXPECT_TRUE(Near(up.At(topRow.x, topRow.y), green));
  EXPECT_TRUE(Near(up.At(belowBottom.x, belowBottom.y), kBackground));

  const glm::vec2 centre(kW / 2.f, kH / 2.f);
  // The press goes straight to the router in window pixels, at the middle of the face. It comes
  // after a drawn frame, so the button has already been laid out for this window size.
  engine::UiSystem::Current()->Router().PointerDown(0, centre);
  // Ends the test if the press missed, as the held frame would then only show the normal state
  // again.
  ASSERT_TRUE(button->IsPressed());
  const Frame held = StepAndRender(kW, kH);
  // Tinted, in the same place and as wide: the top row and the leftmost column are still
  // covered, the row under the bottom edge is not.
  for (const glm::ivec2& p : {topRow, leftColumn})
    EXPECT_TRUE(Near(held.At(p.x, p.y), green * 0.5f)) << p.x << "," << p.y;
  EXPECT_TRUE(Near(held.At(belowBottom.x, belowBottom.y), kBackground));

  // Uses the same pointer number as the press, so that it ends that press. The next frame has to
  // show the normal colour in the same place.
  engine::UiSystem::Current()->Router().PointerUp(0, centre);
  const Frame released = StepAndRender(kW, kH);
  EXPECT_TRUE(Near(released.At(topRow.x, topRow.y), green));
  EXPECT_TRUE(Near(released.At(belowBottom.x, belowBottom.y), kBackground));
}

TEST_F(UiRender, UnknownSpriteIsReportedOnceAndDrawnAsAPlainRectangle) {
  // Has to exist before the first frame is drawn, because the warning is expected then.
  engine::LogCapture log;
  engine::Image* image = AddImage("Odd", {0.5f, 0.5f}, {0, 0}, {400, 400}, {0.f, 0.f, 1.f, 1.f});
  image->sprite = "UI/NoSuchSprite";
  // Two frames are drawn on purpose: a warning for every frame would be counted twice and fail the
  // check for exactly one.
  StepAndRender(kWidth, kHeight);
  const Frame frame = StepAndRender(kWidth, kHeight);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "UI/NoSuchSprite"), 1);
  // Three pixels in from the corner of a 100-pixel square, so the full rectangle has to be covered
  // almost into its corner.
  const glm::ivec2 corner = PixelAt(*image->GetRectTransform(), {0.03f, 0.97f});
  EXPECT_TRUE(Near(frame.At(corner.x, corner.y), {0.f, 0.f, 1.f}));
}

TEST_F(UiRender, WholeInterfaceIsOneDrawCall) {
  // The two sprites alternate along the row, so starting a new draw call at every change of sprite
  // would take 40 of them.
  for (int i = 0; i < 40; ++i) {
    engine::Image* image =
        AddImage("Cube", {0.1f + 0.02f * i, 0.2f}, {0, 0}, {40, 40}, engine::kWhite);
    image->sprite = i % 2 == 0 ? "UI/Cube" : "UI/RoundedRect";
  }
  // Texts join the same batch, so glyphs and sprites must be drawable without a change of state
  // between them.
  for (int i = 0; i < 10; ++i)
    AddText(std::to_string(i * 111), {0.5f, 0.1f * i}, {400, 100},
            engine::TextAlignment::MiddleCenter);
  StepAndRender(kWidth, kHeight);
  const render::FrameStats& stats = renderer_->LastFrame();
  // The total includes the world's calls, such as the background behind the interface. Taking them
  // away leaves those of the interface.
  EXPECT_EQ(stats.drawCalls - stats.worldDrawCalls, 1);
}

TEST_F(UiRender, FocusedInputFieldShowsACaret) {
  // Fully transparent, so the field's box adds no light pixels and whatever is counted below must
  // come from the text or the caret.
  engine::Image* box = AddImage("Field", {0.5f, 0.5f}, {0, 0}, {800, 160}, {0.f, 0.f, 0.f, 0.f});
  auto* field = box->GetGameObject()->AddComponent<engine::InputField>();
  engine::Text* text = AddText("", {0.5f, 0.5f}, {760, 140}, engine::TextAlignment::MiddleLeft);
  text->GetTransform()->SetParent(box->GetTransform(), false);
  field->textComponent = text;
  // Counts the light pixels of the whole frame, so the test does not depend on exactly where the
  // caret stands.
  auto countInk = [&](const Frame& f) {
    int ink = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ink += f.At(x, y).r > 0.7f ? 1 : 0;
    return ink;
  };
  // The text is empty and the field is not focused yet, so nothing may be lit. This makes the
  // later count a measure of the caret alone.
  EXPECT_EQ(countInk(StepAndRender(kWidth, kHeight)), 0);
  field->ActivateInputField();
  ASSERT_TRUE(field->IsFocused());
  // Taken in the first frame after activation, so the caret has to be visible at once and not only
  // after a blink interval.
  EXPECT_GT(countInk(StepAndRender(kWidth, kHeight)), 10);
}

}  // namespace
