#pragma once
/// TextureCache: the textures materials name, made on first use and kept.
///
/// - An image file of the content folder (the path may leave out ".png"), read with
///   stb_image. A file that cannot be read is logged once ("Render: [path] texture not
///   readable, drawing untextured") and gives texture 0.
/// - "text:LABEL": the label drawn with the interface font, white with a soft dark outline
///   on transparency, as wide as the text (about 0.6 of its height per character): labels
///   on things in the world, like the ladder's "x12".
/// A texture with see-through pixels makes its surface draw blended, with the transparent
/// ones.

#include <string>
#include <unordered_map>

#include "render/FontAtlas.h"
#include "render/GlHeaders.h"

namespace render {

struct CachedTexture {
  GLuint id = 0;             ///< 0: none
  bool translucent = false;  ///< some pixels are not opaque
};

class TextureCache {
 public:
  /// Prefix of a texture path that names a text label.
  static constexpr const char* kTextPrefix = "text:";
  /// Pixel height of the letters of a text label.
  static constexpr int kLabelPixelHeight = 96;

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture `path` names (see the header comment).
  const CachedTexture& Get(const std::string& path);

 private:
  CachedTexture Upload(const unsigned char* rgba, int width, int height, bool repeat);

  std::unordered_map<std::string, CachedTexture> textures_;
  FontAtlas font_;
  bool fontLoaded_ = false;
};

}  // namespace render
