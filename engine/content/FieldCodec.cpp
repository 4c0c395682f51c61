/*
 * Converts vectors, colours and rotations between JSON and glm or Color32 values for the codecs in
 * the header. Colours for vec4 fields go through DecodeColor32 first, and Euler angles go through
 * the float helpers.
 */
#include "engine/content/FieldCodec.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

using Json = nlohmann::json;

bool DecodeFloats(const Json& in, float* out, int count) {
  if (!in.is_array() || in.size() != static_cast<size_t>(count)) return false;
  // Checks every element before writing one, so `out` is untouched on failure. It must have room
  // for `count` floats.
  for (int i = 0; i < count; ++i)
    if (!in[i].is_number()) return false;
  for (int i = 0; i < count; ++i) out[i] = in[i].get<float>();
  return true;
}

Json EncodeFloats(const float* values, int count) {
  Json out = Json::array();
  for (int i = 0; i < count; ++i) out.push_back(TidyNumber(values[i]));
  return out;
}

bool DecodeColor32(const Json& in, Color32& out) {
  if (in.is_string()) {
    const auto parsed = ParseColor32(in.get_ref<const std::string&>());
    if (parsed) out = *parsed;
    return parsed.has_value();
  }
  if (!in.is_array() || (in.size() != 3 && in.size() != 4)) return false;
  // Alpha starts at 255, so [255, 0, 0] reads as opaque red.
  uint8_t channels[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < in.size(); ++i) {
    if (!in[i].is_number_integer()) return false;
    const int64_t v = in[i].get<int64_t>();
    // Tested before narrowing, since 256 would wrap to 0 in a uint8_t.
    if (v < 0 || v > 255) return false;
    channels[i] = static_cast<uint8_t>(v);
  }
  out = Color32{channels[0], channels[1], channels[2], channels[3]};
  return true;
}

bool DecodeColorVec4(const Json& in, glm::vec4& out) {
  Color32 c;
  if (!DecodeColor32(in, c)) return false;
  // Scales channels to 0..1: "#ff000080" gives red 1 and alpha 128/255, about 0.502.
  out = glm::vec4(c.r, c.g, c.b, c.a) / 255.f;
  return true;
}

bool DecodeEuler(const Json& in, glm::quat& out) {
  glm::vec3 degrees;
  if (!DecodeFloats(in, &degrees[0], 3)) return false;
  out = EulerToQuat(degrees);
  return true;
}

Json EncodeEuler(const glm::quat& q) {
  // Rounded to a thousandth of a degree so dumps read 90 rather than 89.99999.
  glm::vec3 degrees = QuatToEuler(q);
  for (int i = 0; i < 3; ++i) {
    degrees[i] = std::round(degrees[i] * 1000.f) / 1000.f;
    // Rounding can reach a full turn: 359.9996 rounds to 360 and is written as 0.
    if (degrees[i] >= 360.f) degrees[i] -= 360.f;
  }
  return EncodeFloats(&degrees[0], 3);
}

}  // namespace engine
