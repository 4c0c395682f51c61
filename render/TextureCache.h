#pragma once
/// TextureCache: image files from the content folder as GL textures, loaded on first use and
/// kept. A path may leave out ".png". A file that cannot be read is logged once
/// ("Render: [path] texture not readable, drawing untextured") and gives texture 0.

#include <string>
#include <unordered_map>

#include "render/GlHeaders.h"

namespace render {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture of content path `path` (relative to the content folder, or absolute); 0
  /// when it cannot be read.
  GLuint Get(const std::string& path);

 private:
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace render
