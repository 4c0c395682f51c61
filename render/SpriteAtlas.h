#pragma once
/// SpriteAtlas: every sprite the interface can name, by name. Some are shapes the interface
/// shader draws exactly at any size (plain, rounded boxes, pills, circles, raised buttons);
/// the icons are painted by SpritePainter into one texture, from the recipes the program
/// gives (SetIcons; the game's are app/common/GameIcons). The names, their looks and their
/// native sizes are listed in docs/RENDERING.md.
///
/// Names are matched without regard to case, with or without a leading "UI/" or "Sprites/"
/// and a trailing ".png", so "UI/Star", "star" and "Sprites/star.png" are the same sprite.
/// An unknown name is logged once ("Render: [name] unknown sprite, drawing a plain
/// rectangle") and drawn as a plain rectangle of the image's colour.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "render/GlHeaders.h"
#include "render/SpritePainter.h"

namespace render {

/// How a sprite is drawn.
enum class SpriteShape {
  Solid,       ///< the rectangle, filled
  Bitmap,      ///< a painted icon from the atlas texture
  RoundedBox,  ///< a box with round corners of `radius`
  Ellipse,     ///< the ellipse inside the rectangle
  Button,      ///< a rounded box with a darker lip along its bottom (a raised key)
  Fade,        ///< the rectangle, opaque at its top and clear at its bottom
  Frame,       ///< a rounded box with a thick green border (a chosen item)
};

struct SpriteEntry {
  std::string name;  ///< canonical name ("UI/Star")
  SpriteShape shape = SpriteShape::Solid;
  float radius = 0.f;                ///< layout units; negative: half the shorter side (a pill)
  glm::vec2 uvMin{0.f}, uvMax{0.f};  ///< atlas coordinates of a bitmap, top-left first
  glm::vec2 size{128.f};             ///< native size, pixels
};

class SpriteAtlas {
 public:
  /// Pixels per side of a painted icon (large pictures are twice that).
  static constexpr int kIconSize = kPaintedIconSize;

  SpriteAtlas() = default;
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  /// The icons every atlas paints, in atlas order. A program sets them once at start, before
  /// the first Build; until then an atlas has the shapes only. Setting other icons later
  /// repaints them for the atlases built after.
  static void SetIcons(std::vector<PaintedSprite> icons);
  static const std::vector<PaintedSprite>& Icons();

  /// Paints the icons (once per process and set of icons) and, when `upload`, makes the
  /// texture; records every sprite's size in engine::SpriteTable.
  void Build(bool upload = true);
  GLuint Texture() const { return texture_; }

  /// The sprite named `name` (see the header comment), or nullptr when unknown (logged once
  /// per name). The empty name is a plain rectangle.
  const SpriteEntry* Find(std::string_view name);
  const std::vector<SpriteEntry>& Entries() const { return entries_; }
  /// RGBA pixels of the atlas, top row first, and its size (tests look at icons).
  const std::vector<uint8_t>& Pixels() const;
  glm::ivec2 PixelSize() const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<SpriteEntry> entries_;
  std::unordered_map<std::string, size_t> byKey_;  // normalised name -> entry
  // Every name asked for, as written: the entry index, or npos when unknown.
  std::unordered_map<std::string, size_t, Hash, std::equal_to<>> asked_;
  GLuint texture_ = 0;
};

/// The lookup key of a sprite name: lower case without "ui/", "sprites/" or ".png".
std::string NormalizeSpriteName(std::string_view name);

}  // namespace render
