#include "render/TextureCache.h"

#include <filesystem>

#include <stb/stb_image.h>

#include "engine/platform/Log.h"

namespace render {
namespace {

std::string Resolve(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path p(path);
  if (p.is_relative()) p = fs::path(STACKRUNNER_CONTENT_DIR) / p;
  if (!p.has_extension()) p += ".png";
  return p.string();
}

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [path, texture] : textures_)
    if (texture != 0) glDeleteTextures(1, &texture);
}

GLuint TextureCache::Get(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  const std::string file = Resolve(path);
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  GLuint texture = 0;
  if (pixels == nullptr) {
    engine::Log::Error("Render: [" + file + "] texture not readable (" + stbi_failure_reason() +
                       "), drawing untextured");
  } else {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    stbi_image_free(pixels);
  }
  textures_.emplace(path, texture);
  return texture;
}

}  // namespace render
