// The sprite atlas and the font atlas without a GL context: sprite names, painted icons,
// the sizes recorded for the interface, UTF-8 decoding and text measuring.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/ui/SpriteTable.h"
#include "render/FontAtlas.h"
#include "render/SpriteAtlas.h"
#include "render/SpritePainter.h"

namespace {

TEST(SpriteAtlas, NamesMatchWithoutCaseFolderOrExtension) {
  render::SpriteAtlas atlas;
  atlas.Build(false);
  const render::SpriteEntry* coin = atlas.Find("UI/Coin");
  ASSERT_NE(coin, nullptr);
  // The lookups must return the very entry found as "UI/Coin", since pointers are compared, not
  // contents: folder, letter case and ".png" all drop out of the match.
  for (const char* name : {"coin", "Sprites/COIN.png", "ui/coin", "Coin.png"})
    EXPECT_EQ(atlas.Find(name), coin) << name;
  EXPECT_EQ(atlas.Find(""), nullptr);
}

TEST(SpriteAtlas, UnknownNameIsLoggedOnceAndFindsNothing) {
  render::SpriteAtlas atlas;
  atlas.Build(false);
  // Starts after Build, so the count below covers only what the lookups log.
  engine::LogCapture log;
  EXPECT_EQ(atlas.Find("UI/Nope"), nullptr);
  // The repeat is the point of the test: a warning for each call would make the count 2.
  EXPECT_EQ(atlas.Find("UI/Nope"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "UI/Nope"), 1);
}

// A dot, in white: a recipe of the test's own.
void PaintDot(render::SpritePainter& s) {
  // The circle is centred on the origin, so the middle of the sprite is opaque; the test below
  // samples that pixel.
  s.Fill([](glm::vec2 p) { return render::Circle(p, {0, 0}, 0.5f); }, glm::vec4(1.f));
}

TEST(SpriteAtlas, PaintsTheIconsTheProgramGivesItAndNoOthers) {
  // A copy, because SetIcons replaces the list further down and the old one has to survive until
  // it is put back.
  const std::vector<render::PaintedSprite> game = render::SpriteAtlas::Icons();
  ASSERT_FALSE(game.empty()) << "the test binary wires the game's icons";
  // Puts the game's icons back on each way out, a failed ASSERT included, as the other tests here
  // look up icons such as "UI/Coin". It holds a reference, so it must be declared after `game` and
  // thus be destroyed before it.
  struct Restore {
    const std::vector<render::PaintedSprite>& icons;
    ~Restore() { render::SpriteAtlas::SetIcons(icons); }
  } restore{game};

  render::SpriteAtlas::SetIcons({{"Dot", PaintDot, 16}});
  render::SpriteAtlas atlas;
  atlas.Build(false);
  engine::LogCapture log;
  const render::SpriteEntry* dot = atlas.Find("UI/Dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->shape, render::SpriteShape::Bitmap);
  EXPECT_EQ(atlas.Find("UI/Coin"), nullptr) << "the renderer has no icon of its own";
  EXPECT_NE(atlas.Find("UI/RoundedRect"), nullptr) << "the shapes stay";
  const auto bitmaps = std::count_if(
      atlas.Entries().begin(), atlas.Entries().end(),
      [](const render::SpriteEntry& e) { return e.shape == render::SpriteShape::Bitmap; });
  EXPECT_EQ(bitmaps, 1);
  const glm::ivec2 size = atlas.PixelSize();
  // The middle of the UV rectangle scaled to pixels: on an atlas 256 wide, u from 0.25 to 0.5
  // gives 0.375 * 256 = 96. Rows are stored one after another with four bytes a pixel, so + 3
  // below picks the alpha.
  const int cx = static_cast<int>((dot->uvMin.x + dot->uvMax.x) / 2 * size.x);
  const int cy = static_cast<int>((dot->uvMin.y + dot->uvMax.y) / 2 * size.y);
  EXPECT_EQ(atlas.Pixels()[(static_cast<size_t>(cy) * size.x + cx) * 4 + 3], 255);

  // The same icons again are not painted again.
  const uint8_t* painted = atlas.Pixels().data();
  render::SpriteAtlas::SetIcons({{"Dot", PaintDot, 16}});
  // Compares the buffer's address: pixels painted afresh into a new buffer would fail here even if
  // they looked the same.
  EXPECT_EQ(atlas.Pixels().data(), painted);
}

TEST(SpriteAtlas, EveryPaintedIconIsVisibleAndStaysInsideItsCell) {
  render::SpriteAtlas atlas;
  atlas.Build(false);
  const std::vector<uint8_t>& pixels = atlas.Pixels();
  const glm::ivec2 size = atlas.PixelSize();
  for (const render::SpriteEntry& e : atlas.Entries()) {
    if (e.shape != render::SpriteShape::Bitmap) continue;
    // Adding 0.5 rounds to the nearest pixel; a product such as 127.9999 would otherwise be cut to
    // 127 and shift the whole cell by one.
    const int x0 = static_cast<int>(e.uvMin.x * size.x + 0.5f);
    const int y0 = static_cast<int>(e.uvMin.y * size.y + 0.5f);
    // Taken from the width alone and used for the height too, so cells are taken to be square.
    const int side = static_cast<int>((e.uvMax.x - e.uvMin.x) * size.x + 0.5f);
    int covered = 0, border = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const uint8_t a = pixels[(static_cast<size_t>(y0 + y) * size.x + x0 + x) * 4 + 3];
        covered += a > 128 ? 1 : 0;
        if (x == 0 || y == 0 || x == side - 1 || y == side - 1) border += a > 8 ? 1 : 0;
      }
    // At least a twentieth of the cell must be more than half opaque: over 819 pixels for a cell
    // of 128 x 128.
    EXPECT_GT(covered, side * side / 20) << e.name;
    EXPECT_EQ(border, 0) << e.name << " touches its cell's edge";
  }
}

TEST(SpriteAtlas, TheTutorialHandIsOutlinedWithNoDarkBlock) {
  // A white hand with a thin dark outline (about 5 pixels): no dark part of it is thicker
  // than that one way and the other (a solid dark cuff read as a black block on the phone).
  render::SpriteAtlas atlas;
  atlas.Build(false);
  const std::vector<uint8_t>& pixels = atlas.Pixels();
  const glm::ivec2 size = atlas.PixelSize();
  const render::SpriteEntry* hand = atlas.Find("UI/Hand");
  ASSERT_NE(hand, nullptr);
  const int x0 = static_cast<int>(hand->uvMin.x * size.x + 0.5f);
  const int y0 = static_cast<int>(hand->uvMin.y * size.y + 0.5f);
  const int side = static_cast<int>((hand->uvMax.x - hand->uvMin.x) * size.x + 0.5f);
  // Takes coordinates relative to the cell. Outside it the answer is false, so a neighbouring
  // sprite's pixels are never read as part of the hand. Dark means mostly opaque with the three
  // channels averaging below 90.
  auto dark = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= side || y >= side) return false;
    const uint8_t* p = &pixels[(static_cast<size_t>(y0 + y) * size.x + x0 + x) * 4];
    return p[3] > 128 && p[0] + p[1] + p[2] < 3 * 90;
  };
  constexpr int kReach = 5;  // dark this far up, down, left and right: a block, no outline
  // Counts pixels that are dark themselves and at all four probes. Opposite probes lie 10 pixels
  // apart, so a straight outline 5 pixels thick cannot hold both across its width.
  int block = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      block += dark(x, y) && dark(x - kReach, y) && dark(x + kReach, y) && dark(x, y - kReach) &&
                       dark(x, y + kReach)
                   ? 1
                   : 0;
  EXPECT_EQ(block, 0) << "pixels inside a dark block, of " << side << " x " << side;
}

TEST(SpriteAtlas, RecordsEverySpritesSizeForTheInterface) {
  // The table is shared, and sizes left by an earlier test's Build would hide one this Build
  // failed to record.
  engine::SpriteTable::Clear();
  render::SpriteAtlas atlas;
  atlas.Build(false);
  for (const render::SpriteEntry& e : atlas.Entries()) {
    const engine::SpriteInfo* info = engine::SpriteTable::Find(e.name);
    ASSERT_NE(info, nullptr) << e.name;
    EXPECT_EQ(info->size, e.size) << e.name;
  }
  EXPECT_EQ(engine::SpriteTable::Find("UI/Coin")->size, glm::vec2(128.f));
  // Rounded boxes keep their corners when sliced.
  EXPECT_GT(engine::SpriteTable::Find("UI/RoundedRect")->border.x, 0.f);
}

TEST(SpritePainter, PolygonDistanceIsNegativeInsideAndPositiveOutside) {
  const std::vector<glm::vec2> square = {
      {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  // The centre is 0.5 from each side, hence -0.5; (1, 0) lies 0.5 beyond the right side, hence
  // +0.5.
  EXPECT_NEAR(render::Polygon({0.f, 0.f}, square), -0.5f, 1e-5f);
  EXPECT_NEAR(render::Polygon({1.f, 0.f}, square), 0.5f, 1e-5f);
  // Either winding.
  const std::vector<glm::vec2> reversed(square.rbegin(), square.rend());
  // A sign taken from the order of the corners would flip to +0.5 here.
  EXPECT_NEAR(render::Polygon({0.f, 0.f}, reversed), -0.5f, 1e-5f);
  EXPECT_LT(render::Star({0.f, 0.f}, {0.f, 0.f}, 1.f, 0.4f), 0.f);
  // Only 0.9 from the centre, so a circle of radius 1 would contain it; the notch leaves it
  // outside.
  EXPECT_GT(render::Star({0.f, -0.9f}, {0.f, 0.f}, 1.f, 0.4f), 0.f);  // between two points
}

TEST(FontAtlas, DecodesUtf8AndReplacesBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codepoints;
  };
  // Each continuation byte adds six bits: C3 A9 is 3 * 64 + 0x29 = 0xE9. The last two cases give
  // U+FFFD for the broken byte, and the 'x' after it must still come through.
  const Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},             // é
      {"\xE2\x98\x85", {0x2605}},       // ★
      {"\xF0\x9F\x99\x82", {0x1F642}},  // four bytes
      {"\xC3", {0xFFFD}},               // cut short
      {"\xFFx", {0xFFFD, 'x'}},         // not a leading byte
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // NextCodepoint moves `p` forward itself, and has to do so on broken bytes too, or the loop
    // below would not end.
    const char* p = c.text.data();
    const char* end = p + c.text.size();
    while (p < end) got.push_back(render::NextCodepoint(p, end));
    EXPECT_EQ(got, c.codepoints) << c.text;
  }
}

TEST(FontAtlas, MeasuresWiderGlyphsWiderAndKnowsMissingOnesAsAQuestionMark) {
  render::FontAtlas font;
  ASSERT_TRUE(font.Load(false)) << "DejaVu Sans Bold is copied into the build at configure time";
  const std::string wide = "WWWW", narrow = "iiii";
  EXPECT_GT(font.Measure(wide.data(), wide.data() + wide.size()),
            2.f * font.Measure(narrow.data(), narrow.data() + narrow.size()));
  EXPECT_GT(font.Ascent(), 0.f);
  ASSERT_NE(font.Glyph('A'), nullptr);
  EXPECT_GT(font.Glyph('A')->size.x, 0.f);
  // The same pointer as '?', so a missing character is measured and drawn as one.
  EXPECT_EQ(font.Glyph(0x4E2D), font.Glyph('?'));  // a CJK character the font lacks
  // A space has nothing to draw but still moves the pen on.
  EXPECT_EQ(font.Glyph(' ')->size.x, 0.f);
  EXPECT_GT(font.Glyph(' ')->advance, 0.f);
}

TEST(FontAtlas, LabelsAreLightLettersWithADarkOutlineOnTransparency) {
  render::FontAtlas font;
  ASSERT_TRUE(font.Load(false));
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(font.RenderLabel("x20", 64, rgba, w, h));
  EXPECT_GT(w, h);  // three characters are wider than tall
  int light = 0, dark = 0, clear = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // Nearly transparent pixels are set aside first; their colour is not seen, and black ones
    // would otherwise count as outline.
    if (rgba[i + 3] < 10) {
      ++clear;
      continue;
    }
    if (rgba[i + 3] > 200 && rgba[i] > 230) ++light;
    if (rgba[i] < 80) ++dark;
  }
  EXPECT_GT(light, 100);
  EXPECT_GT(dark, 50);
  EXPECT_GT(clear, w * h / 4);
  // Empty text makes no label, and the caller learns it from the result.
  EXPECT_FALSE(font.RenderLabel("", 64, rgba, w, h));
}

}  // namespace
