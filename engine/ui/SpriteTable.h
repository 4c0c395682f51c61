#pragma once
/// SpriteTable: what the interface knows about each sprite (by asset path) without loading
/// its pixels: its size in pixels and its nine-slice borders. The renderer or the content
/// loader fills it as sprites are found; Image::SetNativeSize and preserveAspect read it.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {

struct SpriteInfo {
  glm::vec2 size{0.f};    ///< pixels (one pixel is one layout unit at native size)
  glm::vec4 border{0.f};  ///< nine-slice borders in pixels: left, bottom, right, top
};

class SpriteTable {
 public:
  /// Records (or replaces) what is known of the sprite at `path`.
  static void Set(std::string path, const SpriteInfo& info);
  /// The sprite's entry, or nullptr when it is not known.
  static const SpriteInfo* Find(std::string_view path);
  static void Clear();

 private:
  // Looked up by string_view without making a string (the renderer asks every frame).
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, SpriteInfo, Hash, std::equal_to<>>;
  static Map& Entries();
};

}  // namespace engine
