/*
 * Keeps colour and opacity as two independent key tracks and joins them into one RGBA value on
 * evaluation. SetKeys, which the constructor also goes through, puts both tracks in time order,
 * and Sample's forward walk relies on that order.
 */
#include "engine/graphics/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

template <class Key>
void SortAndClamp(std::vector<Key>& keys) {
  for (Key& k : keys) k.time = std::clamp(k.time, 0.f, 1.f);
  // The sort is stable so that keys with equal times stay in the order given, which makes a hard
  // step possible.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Linear blend of key values at `t`; keys sorted by time and not empty.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    // Earlier keys have already been ruled out, so the first key not before t closes the segment
    // that holds it.
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      const float span = b.time - a.time;
      // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25, a quarter of the way from a to b.
      const float f = span > 0.f ? (t - a.time) / span : 1.f;
      return get(a) + (get(b) - get(a)) * f;
    }
  }
  return get(keys.back());
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys,
                   std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  SortAndClamp(colorKeys_);
  SortAndClamp(alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
  const float t = std::clamp(time, 0.f, 1.f);
  // The empty check has to come before Sample, which reads front() and back() unconditionally.
  const glm::vec3 rgb = colorKeys_.empty()
                            ? glm::vec3(1.f)
                            : Sample<GradientColorKey, glm::vec3>(
                                  colorKeys_, t, [](const GradientColorKey& k) { return k.color; });
  const float a = alphaKeys_.empty()
                      ? 1.f
                      : Sample<GradientAlphaKey, float>(
                            alphaKeys_, t, [](const GradientAlphaKey& k) { return k.alpha; });
  return Color(rgb, a);
}

Gradient Gradient::Constant(const Color& color) {
  // One key per track is enough, since Sample returns it on both sides of its time.
  return Gradient({{glm::vec3(color), 0.f}}, {{color.a, 0.f}});
}

Gradient Gradient::Between(const Color& from, const Color& to) {
  return Gradient({{glm::vec3(from), 0.f}, {glm::vec3(to), 1.f}}, {{from.a, 0.f}, {to.a, 1.f}});
}

}  // namespace engine
