#pragma once
/// FontAtlas: the interface font (DejaVu Sans Bold from Debian's fonts-dejavu-core, copied
/// into the build folder at configure time) baked once into a single-channel texture of
/// signed distance fields, one per glyph, so text stays sharp at any size and gets soft
/// outlines and shadows for free.
///
/// Design
/// - Glyphs: printable ASCII, Latin-1 and a few symbols the game writes (× • … – — ’ “ ” €
///   ★ ✓), baked with stb_truetype's SDF at kBakeLineHeight pixels per line, packed in rows.
/// - In the texture, kOnEdge/255 is the glyph's outline; each pixel of distance (at the bake
///   size) moves the value by kDistancePerPixel/255, up to kPadding pixels outside.
/// - Layout (Measure, Glyph) works in bake pixels; callers scale to their size. A code point
///   the font lacks draws as '?'.
/// - The file is searched at the build copy, then at the Debian path; without it the atlas
///   has no glyphs, text is not drawn and one line is logged.
/// - The baking happens once per process; every atlas after the first only uploads it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "render/GlHeaders.h"

namespace render {

/// Where one glyph is in the atlas and how it sits on the line, in bake pixels.
struct GlyphInfo {
  uint32_t codepoint = 0;
  glm::vec2 uvMin{0.f}, uvMax{0.f};  ///< atlas coordinates, uvMin at the bitmap's top-left
  glm::vec2 offset{0.f};             ///< bitmap top-left from the pen on the baseline (+y down)
  glm::vec2 size{0.f};               ///< bitmap size
  float advance = 0.f;               ///< pen movement after it
};

class FontAtlas {
 public:
  static constexpr float kBakeLineHeight = 56.f;  ///< pixels from ascent to descent
  static constexpr int kPadding = 10;             ///< pixels of distance field outside
  static constexpr int kOnEdge = 160;
  static constexpr float kDistancePerPixel = 16.f;

  FontAtlas() = default;
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// Loads the font and bakes the glyphs; `upload` makes the GL texture (tests of layout
  /// alone pass false). False (logged) when no font file could be read.
  bool Load(bool upload = true);
  bool Loaded() const { return baked_ != nullptr; }
  GLuint Texture() const { return texture_; }

  /// The glyph of `codepoint`, '?' when the font lacks it; nullptr before Load.
  const GlyphInfo* Glyph(uint32_t codepoint) const;
  /// Extra advance between two glyphs (kerning), bake pixels.
  float Kerning(uint32_t left, uint32_t right) const;
  /// Distance from the top of a line to its baseline, bake pixels.
  float Ascent() const;
  /// Width of UTF-8 text on one line, bake pixels.
  float Measure(const char* begin, const char* end) const;

  /// The path of the font file in use (empty before Load).
  std::string Path() const;

  /// Draws one line of UTF-8 text `pixelHeight` pixels tall as an RGBA picture (top row
  /// first): white letters with a soft dark outline on transparency, for labels on things
  /// in the world. False when there is no font or no text.
  bool RenderLabel(std::string_view text, int pixelHeight, std::vector<uint8_t>& rgba, int& width,
                   int& height) const;

  struct Baked;

 private:
  const Baked* baked_ = nullptr;  // shared by every atlas of the process (baking is slow)
  GLuint texture_ = 0;
};

/// Decodes one UTF-8 code point at `p` (before `end`) and moves `p` past it; invalid bytes
/// read as U+FFFD one byte at a time.
uint32_t NextCodepoint(const char*& p, const char* end);

}  // namespace render
