#pragma once
/// Material: how a surface looks — a base colour, an optional texture, an emitted glow and
/// whether scene lighting shades it. Materials are shared assets: renderers hold them by
/// std::shared_ptr and many renderers may show the same one (see MaterialLibrary), so a
/// change to a shared material shows on all of them.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/graphics/Color.h"

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, const Color& color = kWhite, bool lit = true)
      : name(std::move(name)), color(color), lit(lit) {}

  std::string name;         ///< the library key ("Default", "Skins/Red"...)
  Color color = kWhite;     ///< base colour; alpha below 1 draws blended
  std::string texturePath;  ///< content path of a texture multiplied by the colour; empty: none
  glm::vec3 emission{0.f};  ///< colour added after lighting (glow), 0..1 per channel or more
  bool lit = true;          ///< shaded by the light and ambient; false draws the flat colour

  /// An independent copy (for a per-object change of a shared material).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
  /// True when the surface is drawn blended (alpha below 1).
  bool IsTransparent() const { return color.a < 1.f; }
};

}  // namespace engine
