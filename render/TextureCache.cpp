/*
 * Turns a texture path into a GL texture on its first request and keeps the result under the exact
 * path string. Get is the one way in: it draws a text label or loads an image file, and Upload
 * makes the texture and notes whether any pixel is see-through. A failed path is stored too, with
 * id 0, so it is neither retried nor logged again.
 */
#include "render/TextureCache.h"

#include <filesystem>
#include <vector>

#include <stb/stb_image.h>

#include "engine/platform/Log.h"

namespace render {
namespace {

// "crate" becomes "crate.png" under the content folder; an absolute path keeps its own folder.
std::string Resolve(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path p(path);
  if (p.is_relative()) p = fs::path(STACKRUNNER_CONTENT_DIR) / p;
  if (!p.has_extension()) p += ".png";
  return p.string();
}

bool AnyTranslucent(const unsigned char* rgba, int width, int height) {
  // Index 3 is the first pixel's alpha byte, and each step of 4 lands on the next one.
  for (size_t i = 3; i < static_cast<size_t>(width) * height * 4; i += 4)
    if (rgba[i] < 255) return true;
  return false;
}

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [path, texture] : textures_)
    if (texture.id != 0) glDeleteTextures(1, &texture.id);
}

CachedTexture TextureCache::Upload(const unsigned char* rgba, int width, int height, bool repeat) {
  CachedTexture t;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t.translucent = AnyTranslucent(rgba, width, height);
  return t;
}

const CachedTexture& TextureCache::Get(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  CachedTexture texture;
  if (path.rfind(kTextPrefix, 0) == 0) {
    if (!fontLoaded_) fontLoaded_ = font_.Load(false);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // The 5 is the length of kTextPrefix, so "text:x12" draws "x12"; both must change together.
    if (font_.RenderLabel(std::string_view(path).substr(5), kLabelPixelHeight, rgba, w, h))
      texture = Upload(rgba.data(), w, h, false);
    else
      engine::Log::Error("Render: [" + path + "] text label cannot be drawn, drawing untextured");
  } else {
    const std::string file = Resolve(path);
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
      engine::Log::Error("Render: [" + file + "] texture not readable (" + stbi_failure_reason() +
                         "), drawing untextured");
    } else {
      texture = Upload(pixels, w, h, true);
      stbi_image_free(pixels);
    }
  }
  // References into an unordered_map survive later insertions, so callers may hold the result
  // while the cache lives.
  return textures_.emplace(path, texture).first->second;
}

}  // namespace render
