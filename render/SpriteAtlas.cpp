/*
 * Keeps one process-wide set of painted icons and serves each atlas object's name lookups from it.
 * SetIcons stores the recipes, and the first Build, Pixels or PixelSize after that packs and
 * paints them once under a lock. Build then lists the fixed shapes followed by the icons, indexes
 * them by normalised name, publishes their sizes to the sprite table and optionally uploads the
 * pixels. Find answers from that index, so it knows no names until Build has run.
 */
#include "render/SpriteAtlas.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/platform/Log.h"
#include "engine/ui/SpriteTable.h"
#include "render/SpritePainter.h"

namespace render {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kCellPadding = 4;  // pixels between icons, against filtering bleed

struct ShapeSprite {
  const char* name;
  SpriteShape shape;
  float radius;
};

// Shapes the shader draws; radius in layout units (negative: a pill).
constexpr ShapeSprite kShapeSprites[] = {
    {"Square", SpriteShape::Solid, 0.f},
    {"White", SpriteShape::Solid, 0.f},
    {"RoundedRect", SpriteShape::RoundedBox, 36.f},
    {"RoundedRectSmall", SpriteShape::RoundedBox, 16.f},
    {"Card", SpriteShape::RoundedBox, 56.f},
    {"Pill", SpriteShape::RoundedBox, -1.f},
    {"Circle", SpriteShape::Ellipse, 0.f},
    {"Button", SpriteShape::Button, 40.f},
    {"ButtonPill", SpriteShape::Button, -1.f},
    {"Fade", SpriteShape::Fade, 0.f},
    {"Selected", SpriteShape::Frame, 36.f},
};

// The painted icons and the atlas, made once per process and set of icons: the painting is
// the slow part and never changes.
struct PaintedAtlas {
  std::vector<uint8_t> rgba;
  glm::ivec2 size{0};
  std::vector<glm::vec4> cells;  // uvMin, uvMax per painted icon
};

struct IconSet {
  std::mutex lock;  // atlases may be built on several threads
  std::vector<PaintedSprite> icons;
  std::unique_ptr<const PaintedAtlas> painted;  // of `icons`, once asked for
};

// The static is constructed on the first call, and the language guarantees this happens once even
// when several threads arrive together.
IconSet& TheIconSet() {
  static IconSet set;
  return set;
}

// Order counts as well as content, because an icon's position in the list is also its position in
// the atlas cells. Lists of different lengths compare unequal.
bool SameIcons(const std::vector<PaintedSprite>& a, const std::vector<PaintedSprite>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(), [](const PaintedSprite& x, const PaintedSprite& y) {
        return std::strcmp(x.name, y.name) == 0 && x.paint == y.paint && x.size == y.size;
      });
}

// Packs first and paints second, since the final height must be known before the pixel buffer can
// be allocated. With no sprites the result is a transparent 1024 x 64 picture without cells.
PaintedAtlas PaintAtlas(const std::vector<PaintedSprite>& sprites) {
  PaintedAtlas a;
  // Shelves: icons left to right, a new row when the next one does not fit.
  std::vector<glm::ivec2> origins;
  glm::ivec2 at(0);
  int rowHeight = 0;
  for (const PaintedSprite& sprite : sprites) {
    const int cell = sprite.size + 2 * kCellPadding;
    // For icons of 128 pixels a cell is 136 wide, so seven fit in a row (952); the eighth would
    // reach 1088 and starts a new row at y = 136.
    if (at.x + cell > kAtlasWidth) {
      at = glm::ivec2(0, at.y + rowHeight);
      rowHeight = 0;
    }
    origins.push_back(at + glm::ivec2(kCellPadding));
    at.x += cell;
    rowHeight = std::max(rowHeight, cell);
  }
  // The height doubles from 64 until the last row fits: two rows of 136 need 272 and get 512.
  a.size = glm::ivec2(kAtlasWidth, 64);
  while (a.size.y < at.y + rowHeight) a.size.y *= 2;
  a.rgba.assign(static_cast<size_t>(a.size.x) * a.size.y * 4, 0);
  const glm::vec2 inv = 1.f / glm::vec2(a.size);
  for (size_t i = 0; i < sprites.size(); ++i) {
    SpritePainter painter(sprites[i].size);
    sprites[i].paint(painter);
    // The place was reserved from the recipe's size, so the finished bitmap must not be larger
    // than that or it would run over its neighbours.
    const SpriteBitmap bitmap = painter.Finish();
    const int x0 = origins[i].x, y0 = origins[i].y;
    for (int y = 0; y < bitmap.size; ++y)
      std::copy_n(bitmap.rgba.data() + static_cast<size_t>(y) * bitmap.size * 4, bitmap.size * 4,
                  a.rgba.data() + (static_cast<size_t>(y0 + y) * a.size.x + x0) * 4);
    a.cells.emplace_back(x0 * inv.x, y0 * inv.y, (x0 + bitmap.size) * inv.x,
                         (y0 + bitmap.size) * inv.y);
  }
  return a;
}

// The lock is held during painting, so a second thread waits and then shares the finished atlas.
// The returned reference lasts until SetIcons installs a different set.
const PaintedAtlas& Painted() {
  IconSet& set = TheIconSet();
  std::lock_guard<std::mutex> hold(set.lock);
  if (!set.painted) set.painted = std::make_unique<const PaintedAtlas>(PaintAtlas(set.icons));
  return *set.painted;
}

}  // namespace

std::string NormalizeSpriteName(std::string_view name) {
  std::string key(name);
  // Lowering the case first lets the prefix and suffix tests below match any spelling.
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Each prefix is tried once, in this order: "UI/Sprites/Star" becomes "star", but
  // "Sprites/UI/Star" keeps "ui/star".
  for (std::string_view prefix : {"ui/", "sprites/"})
    if (key.rfind(prefix, 0) == 0) key.erase(0, prefix.size());
  if (key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0) key.resize(key.size() - 4);
  return key;
}

void SpriteAtlas::SetIcons(std::vector<PaintedSprite> icons) {
  IconSet& set = TheIconSet();
  std::lock_guard<std::mutex> hold(set.lock);
  // An equal set leaves the painted atlas in place, so setting the same icons again costs no
  // repainting.
  if (SameIcons(set.icons, icons)) return;
  set.icons = std::move(icons);
  set.painted.reset();
}

const std::vector<PaintedSprite>& SpriteAtlas::Icons() {
  return TheIconSet().icons;
}

SpriteAtlas::~SpriteAtlas() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

void SpriteAtlas::Build(bool upload) {
  // Clearing the entries invalidates pointers that Find returned earlier, and the remembered
  // indices must go with them.
  entries_.clear();
  byKey_.clear();
  asked_.clear();
  for (const ShapeSprite& s : kShapeSprites) {
    SpriteEntry e;
    e.name = std::string("UI/") + s.name;
    e.shape = s.shape;
    e.radius = s.radius;
    entries_.push_back(e);
  }
  const PaintedAtlas& painted = Painted();
  const auto& sprites = Icons();
  for (size_t i = 0; i < sprites.size(); ++i) {
    SpriteEntry e;
    e.name = std::string("UI/") + sprites[i].name;
    e.shape = SpriteShape::Bitmap;
    e.uvMin = glm::vec2(painted.cells[i].x, painted.cells[i].y);
    e.uvMax = glm::vec2(painted.cells[i].z, painted.cells[i].w);
    // Native size 128 for every icon, however finely it is painted: layouts (and
    // SetNativeSize) count in icons, the large pictures are only sharper.
    e.size = glm::vec2(kIconSize);
    entries_.push_back(e);
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    const SpriteEntry& e = entries_[i];
    // Shapes come first, so an icon with the same normalised name as a shape replaces it in the
    // lookup.
    byKey_[NormalizeSpriteName(e.name)] = i;
    engine::SpriteInfo info;
    info.size = e.size;
    // A pill's negative radius is only a marker, so it yields a zero border; a radius of 36 yields
    // 36 on all four sides.
    const float r = e.radius > 0.f ? e.radius : 0.f;
    info.border = glm::vec4(r);
    engine::SpriteTable::Set(e.name, info);
  }

  // Without `upload` no GL call is made, so names, sizes and pixels are available without a
  // context.
  if (upload) {
    if (texture_ == 0) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, painted.size.x, painted.size.y, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, painted.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Mip levels below 8 pixels an icon would mix neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
}

const SpriteEntry* SpriteAtlas::Find(std::string_view name) {
  static constexpr size_t kUnknown = static_cast<size_t>(-1);
  if (name.empty()) return nullptr;
  // Lookup goes by the exact spelling first, which spares repeated requests the normalising and a
  // temporary string. "star" and "UI/Star" get separate records holding the same index.
  auto it = asked_.find(name);
  if (it == asked_.end()) {
    auto known = byKey_.find(NormalizeSpriteName(name));
    const size_t index = known != byKey_.end() ? known->second : kUnknown;
    if (index == kUnknown)
      engine::Log::Warning("Render: [" + std::string(name) +
                           "] unknown sprite, drawing a plain rectangle");
    // Unknown names are remembered too, which is what limits the warning to once per spelling
    // until the next Build.
    it = asked_.emplace(std::string(name), index).first;
  }
  return it->second == kUnknown ? nullptr : &entries_[it->second];
}

const std::vector<uint8_t>& SpriteAtlas::Pixels() const {
  return Painted().rgba;
}

glm::ivec2 SpriteAtlas::PixelSize() const {
  return Painted().size;
}

}  // namespace render
