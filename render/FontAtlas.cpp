/*
 * Bakes a TrueType font into one signed-distance-field atlas, answers glyph and width queries from
 * it, and also draws single labels on the CPU. The first Load in the process does the baking;
 * later calls, on whatever instance, point at that same result, and only the GL texture belongs to
 * the instance. While baked_ is null the queries return zero, empty or null. Text is decoded by
 * NextCodepoint on both paths: Measure then looks glyphs up in the atlas, whereas RenderLabel
 * rasterizes the font's outlines at the requested size and needs no GL.
 */
#include "render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include <stb/stb_truetype.h>

#include "engine/platform/Log.h"

namespace render {
namespace {

constexpr int kAtlasWidth = 1024;
// Symbols the game writes beyond Latin-1 (the web build cuts its font down to Latin-1 and
// these, reading this list: app/web/Web.cmake).
constexpr uint32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                                         0x2022, 0x2026, 0x20AC, 0x2605, 0x2713, 0xFFFD};

// An empty file counts as a failure too, so the search in Bake moves on to the next candidate.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

}  // namespace

// Everything baked from the font. `info` keeps pointers into `fontData` and `question` points into
// `glyphs`, so neither vector may be resized once those are set.
struct FontAtlas::Baked {
  std::string path;
  std::vector<uint8_t> fontData;
  stbtt_fontinfo info{};
  std::vector<GlyphInfo> glyphs;  // sorted by code point
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  float scale = 1.f;
  float ascent = 0.f;
  const GlyphInfo* question = nullptr;
};

namespace {

// Reads and bakes the font; null (logged) when there is none.
std::unique_ptr<FontAtlas::Baked> Bake();

}  // namespace

// Decodes one UTF-8 character and moves `p` past it. Needs p < end, as the first byte is read
// unchecked. Malformed input yields U+FFFD and consumes one byte, so each call advances and
// callers' loops end.
uint32_t NextCodepoint(const char*& p, const char* end) {
  const auto byte = [](char c) { return static_cast<uint32_t>(static_cast<unsigned char>(c)); };
  const uint32_t b0 = byte(*p);
  int length = b0 < 0x80           ? 1
               : (b0 >> 5) == 0x6  ? 2
               : (b0 >> 4) == 0xE  ? 3
               : (b0 >> 3) == 0x1E ? 4
                                   : 0;
  // A stray continuation byte has length 0; a sequence cut off by `end` is handled the same way,
  // before its missing bytes could be read.
  if (length == 0 || end - p < length) {
    ++p;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0xFF >> 4 = 0x0F, leaving 2;
  // the loop then makes 0x82 and finally 0x20AC.
  uint32_t cp = length == 1 ? b0 : b0 & (0xFFu >> (length + 1));
  for (int i = 1; i < length; ++i) {
    const uint32_t b = byte(p[i]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is skipped: the byte that broke the sequence may start a character of
      // its own and is decoded by the next call.
      ++p;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  p += length;
  return cp;
}

// Needs the GL context current if a texture was uploaded; an instance loaded without upload makes
// no GL call here. The shared bake stays for other instances.
FontAtlas::~FontAtlas() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

namespace {

std::unique_ptr<FontAtlas::Baked> Bake() {
  auto b = std::make_unique<FontAtlas::Baked>();
  const std::string candidates[] = {STACKRUNNER_FONT_FILE, "fonts/DejaVuSans-Bold.ttf",
                                    STACKRUNNER_FONT_FALLBACK};
  // The first readable candidate wins. If it then turns out not to be a font, the later ones are
  // not tried.
  for (const std::string& c : candidates) {
    if (ReadFile(c, b->fontData)) {
      b->path = c;
      break;
    }
  }
  if (b->path.empty()) {
    engine::Log::Error(std::string("Render: [") + STACKRUNNER_FONT_FILE +
                       "] interface font not found (install fonts-dejavu-core), drawing no text");
    return nullptr;
  }
  if (stbtt_InitFont(&b->info, b->fontData.data(),
                     stbtt_GetFontOffsetForIndex(b->fontData.data(), 0)) == 0) {
    engine::Log::Error("Render: [" + b->path + "] not a TrueType font, drawing no text");
    return nullptr;
  }
  const stbtt_fontinfo* font = &b->info;
  b->scale = stbtt_ScaleForPixelHeight(font, FontAtlas::kBakeLineHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(font, &ascent, &descent, &gap);
  b->ascent = ascent * b->scale;

  std::vector<uint32_t> codepoints;
  for (uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) codepoints.push_back(c);
  codepoints.insert(codepoints.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));

  // Bake every glyph, then pack them in rows of the atlas.
  struct One {
    GlyphInfo glyph;
    unsigned char* bitmap;
    int w, h;
  };
  std::vector<One> baked;
  for (uint32_t cp : codepoints) {
    // Characters the font lacks are left out, so that Glyph falls back to '?' for them instead of
    // finding the font's missing-glyph shape.
    if (cp != ' ' && stbtt_FindGlyphIndex(font, static_cast<int>(cp)) == 0) continue;
    // Zeroed because stb returns null without writing the sizes and offsets for a glyph with no
    // outline, such as the space. It keeps its advance and takes an empty area.
    One o{};
    o.glyph.codepoint = cp;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(font, static_cast<int>(cp), &advance, &bearing);
    o.glyph.advance = advance * b->scale;
    int xoff = 0, yoff = 0;
    o.bitmap = stbtt_GetCodepointSDF(font, b->scale, static_cast<int>(cp), FontAtlas::kPadding,
                                     FontAtlas::kOnEdge, FontAtlas::kDistancePerPixel, &o.w, &o.h,
                                     &xoff, &yoff);
    o.glyph.offset = glm::vec2(xoff, yoff);
    o.glyph.size = glm::vec2(o.w, o.h);
    baked.push_back(o);
  }
  // Fills rows from left to right with one free texel around each glyph, so linear filtering does
  // not pick up a neighbour. A first glyph 30 wide puts the next at x = 32. Places are settled
  // before any copying because the height, and with it the texture coordinates, depends on them
  // all.
  int x = 1, y = 1, rowHeight = 0;
  std::vector<glm::ivec2> places;
  for (const One& o : baked) {
    if (x + o.w + 1 > kAtlasWidth) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    places.emplace_back(x, y);
    x += o.w + 1;
    rowHeight = std::max(rowHeight, o.h);
  }
  b->width = kAtlasWidth;
  // Doubles until the last row and its border fit: y = 200 with a row 60 high needs 261, giving
  // 512.
  b->height = 64;
  while (b->height < y + rowHeight + 1) b->height *= 2;
  b->pixels.assign(static_cast<size_t>(b->width) * b->height, 0);
  const glm::vec2 size(b->width, b->height);
  for (size_t i = 0; i < baked.size(); ++i) {
    One& o = baked[i];
    const glm::ivec2 at = places[i];
    for (int row = 0; row < o.h; ++row)
      std::copy_n(o.bitmap + row * o.w, o.w,
                  b->pixels.data() + static_cast<size_t>(at.y + row) * b->width + at.x);
    if (o.bitmap != nullptr) stbtt_FreeSDF(o.bitmap, nullptr);
    o.glyph.uvMin = glm::vec2(at) / size;
    o.glyph.uvMax = glm::vec2(at + glm::ivec2(o.w, o.h)) / size;
    b->glyphs.push_back(o.glyph);
  }
  // Glyph does a binary search, so the order by code point is required. The '?' pointer is taken
  // only afterwards, since sorting moves the elements.
  std::sort(b->glyphs.begin(), b->glyphs.end(),
            [](const GlyphInfo& l, const GlyphInfo& r) { return l.codepoint < r.codepoint; });
  for (const GlyphInfo& g : b->glyphs)
    if (g.codepoint == '?') b->question = &g;
  return b;
}

}  // namespace

bool FontAtlas::Load(bool upload) {
  // Initialized once per process, failure included: a font that could not be loaded is not looked
  // for again.
  static const std::unique_ptr<Baked> shared = Bake();
  baked_ = shared.get();
  if (baked_ == nullptr) return false;
  // An instance first loaded without upload can still get its texture from a later call; repeated
  // calls do not upload twice.
  if (upload && texture_ == 0) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows of single bytes are tightly packed, so no row padding may be assumed. This setting and
    // the texture binding remain in the GL state afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, baked_->width, baked_->height, 0, GL_RED,
                 GL_UNSIGNED_BYTE, baked_->pixels.data());
    // Only level 0 exists, and GL's default minifying filter would need mipmaps, leaving the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return true;
}

float FontAtlas::Ascent() const {
  return baked_ != nullptr ? baked_->ascent : 0.f;
}

std::string FontAtlas::Path() const {
  return baked_ != nullptr ? baked_->path : std::string();
}

// The result may be the '?' glyph, so its code point can differ from the one asked for; null means
// no font, or a font without '?'.
const GlyphInfo* FontAtlas::Glyph(uint32_t codepoint) const {
  if (baked_ == nullptr) return nullptr;
  const auto& glyphs = baked_->glyphs;
  auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codepoint,
                             [](const GlyphInfo& g, uint32_t cp) { return g.codepoint < cp; });
  if (it != glyphs.end() && it->codepoint == codepoint) return &*it;
  return baked_->question;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
  if (baked_ == nullptr) return 0.f;
  return stbtt_GetCodepointKernAdvance(&baked_->info, static_cast<int>(left),
                                       static_cast<int>(right)) *
         baked_->scale;
}

// Width in pixels at the bake size, so callers drawing at another size must scale it. Kerning uses
// the characters as written, even where the advance comes from '?'.
float FontAtlas::Measure(const char* begin, const char* end) const {
  float width = 0.f;
  uint32_t previous = 0;
  for (const char* p = begin; p < end;) {
    const uint32_t cp = NextCodepoint(p, end);
    const GlyphInfo* g = Glyph(cp);
    if (g == nullptr) continue;
    if (previous != 0) width += Kerning(previous, cp);
    width += g->advance;
    previous = cp;
  }
  return width;
}

}  // namespace render

namespace render {

// Produces RGBA with colour not multiplied by alpha, white letters over a dark outline. On false
// the outputs are untouched. One pass measures, a second draws; both must move the pen alike or
// the text will not fit the canvas.
bool FontAtlas::RenderLabel(std::string_view text, int pixelHeight, std::vector<uint8_t>& rgba,
                            int& width, int& height) const {
  if (baked_ == nullptr || text.empty() || pixelHeight <= 0) return false;
  const stbtt_fontinfo* font = &baked_->info;
  const float scale = stbtt_ScaleForPixelHeight(font, static_cast<float>(pixelHeight));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(font, &ascent, &descent, &gap);
  // Must stay at least the outline radius `r` below: a height of 56 gives a pad of 7 against a
  // radius of 4.
  const int pad = std::max(4, pixelHeight / 8);  // room for the outline
  const char* begin = text.data();
  const char* end = begin + text.size();
  float pen = 0.f;
  uint32_t previous = 0;
  for (const char* p = begin; p < end;) {
    const uint32_t cp = NextCodepoint(p, end);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(font, static_cast<int>(cp), &advance, &bearing);
    if (previous != 0)
      pen += stbtt_GetCodepointKernAdvance(font, static_cast<int>(previous), static_cast<int>(cp)) *
             scale;
    pen += advance * scale;
    previous = cp;
  }
  width = static_cast<int>(std::ceil(pen)) + 2 * pad;
  height = pixelHeight + 2 * pad;
  std::vector<uint8_t> coverage(static_cast<size_t>(width) * height, 0);
  const float baseline = pad + ascent * scale;
  pen = static_cast<float>(pad);
  previous = 0;
  for (const char* p = begin; p < end;) {
    const uint32_t cp = NextCodepoint(p, end);
    if (previous != 0)
      pen += stbtt_GetCodepointKernAdvance(font, static_cast<int>(previous), static_cast<int>(cp)) *
             scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(font, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    const int gx = static_cast<int>(std::lround(pen)) + x0;
    const int gy = static_cast<int>(std::lround(baseline)) + y0;
    const int gw = x1 - x0, gh = y1 - y0;
    // stb knows nothing of the canvas edges, so a glyph whose box does not lie wholly inside is
    // left out rather than written beyond the buffer.
    if (gw > 0 && gh > 0 && gx >= 0 && gy >= 0 && gx + gw <= width && gy + gh <= height)
      stbtt_MakeCodepointBitmap(font, coverage.data() + static_cast<size_t>(gy) * width + gx, gw,
                                gh, width, scale, scale, static_cast<int>(cp));
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(font, static_cast<int>(cp), &advance, &bearing);
    pen += advance * scale;
    previous = cp;
  }
  // The outline: the letters grown by a few pixels (a disc around every pixel), soft at its
  // rim, dark and slightly see-through.
  const int r = std::max(2, pixelHeight / 14);
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float grown = 0.f;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
          const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          // Full strength up to r - 0.5, fading to zero at r + 0.5: with r = 4, distance 3.5 gives
          // 1, 4 gives 0.5 and 4.5 gives 0.
          const float falloff = std::clamp(r + 0.5f - d, 0.f, 1.f);
          grown = std::max(grown, coverage[static_cast<size_t>(sy) * width + sx] / 255.f * falloff);
        }
      const float a = coverage[static_cast<size_t>(y) * width + x] / 255.f;
      // The outline shows only where the letter does not cover: a = 0.5 and grown = 1 give 0.35,
      // for a total alpha of 0.85.
      const float outline = grown * 0.7f * (1.f - a);
      const float alpha = a + outline;
      const float ink[3] = {0.12f, 0.14f, 0.22f};
      uint8_t* out = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
      for (int c = 0; c < 3; ++c) {
        // Dividing by alpha undoes the weighting by coverage. Fully transparent pixels get the ink
        // colour, which also avoids dividing by zero and keeps black out of filtered edges.
        const float v = alpha > 0.f ? (a * 1.f + outline * ink[c]) / alpha : ink[c];
        out[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
      }
      out[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f));
    }
  }
  return true;
}

}  // namespace render
