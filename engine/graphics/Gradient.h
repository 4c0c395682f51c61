#pragma once
/// Gradient: a colour that varies over a 0..1 time, given by colour keys and alpha keys
/// (separately, so a fade can be set apart from the hue). Trails colour their ribbon with it
/// from head (0) to tail (1); particles colour themselves over their life.
///
/// Between two keys the value blends linearly; before the first key it is the first key's,
/// after the last the last's. With no colour keys the colour is white; with no alpha keys
/// the alpha is 1. Evaluate reads only: it is safe and allocation-free on the frame path.

#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/Color.h"

namespace engine {

/// A colour at a time of the gradient.
struct GradientColorKey {
  glm::vec3 color{1.f};  ///< red, green, blue, 0..1
  float time = 0.f;      ///< 0..1
};

/// An opacity at a time of the gradient.
struct GradientAlphaKey {
  float alpha = 1.f;  ///< 0..1
  float time = 0.f;   ///< 0..1
};

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  /// Replaces both key sets; keys are sorted by time, times clamped to 0..1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

  /// The colour at `time` (clamped to 0..1).
  Color Evaluate(float time) const;

  /// One colour everywhere.
  static Gradient Constant(const Color& color);
  /// From `from` at 0 to `to` at 1, alpha included.
  static Gradient Between(const Color& from, const Color& to);

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
