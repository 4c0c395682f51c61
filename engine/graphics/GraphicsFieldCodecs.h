#pragma once
/// How the graphics value types read from content files and dump back (FieldCodec
/// specializations; include this header where a component describes fields of these types):
///   Gradient       {"colorKeys": [{"color": "#rrggbb", "time": 0}, ...],
///                   "alphaKeys": [{"alpha": 1, "time": 0}, ...]}, or one colour "#rrggbb[aa]"
///   Curve          a number (constant), or [[time, value], ...]
///   FloatRange     a number (constant), or [min, max]
///   ParticleBurst  {"time": seconds, "count": particles}

#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/FieldCodec.h"
#include "engine/graphics/Curve.h"
#include "engine/graphics/Gradient.h"
#include "engine/graphics/ParticleSystem.h"

namespace engine {

template <>
struct FieldCodec<Gradient> {
  static std::string Expected();
  static bool Decode(const nlohmann::json& in, Gradient& out);
  static nlohmann::json Encode(const Gradient& value);
};

template <>
struct FieldCodec<Curve> {
  static std::string Expected();
  static bool Decode(const nlohmann::json& in, Curve& out);
  static nlohmann::json Encode(const Curve& value);
};

template <>
struct FieldCodec<FloatRange> {
  static std::string Expected();
  static bool Decode(const nlohmann::json& in, FloatRange& out);
  static nlohmann::json Encode(const FloatRange& value);
};

template <>
struct FieldCodec<ParticleBurst> {
  static std::string Expected();
  static bool Decode(const nlohmann::json& in, ParticleBurst& out);
  static nlohmann::json Encode(const ParticleBurst& value);
};

}  // namespace engine
