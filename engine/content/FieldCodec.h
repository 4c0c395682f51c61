#pragma once
/// FieldCodec<V>: how one value of a component field reads from JSON and dumps back. The
/// component registry uses it for every plain field type; lists (std::vector) and references
/// (Ref<T>) are built on top of it (see BoundField.h).
///
/// Built-in value kinds and their JSON:
///   bool                      true / false
///   int (any integer type)    a whole number
///   float, double             a number
///   std::string               a string
///   glm::vec2, vec3           [x, y], [x, y, z]
///   glm::vec4                 [x, y, z, w] or a colour "#rrggbb[aa]" (channels to 0..1)
///   glm::quat                 Euler degrees [x, y, z] (z, then x, then y, like Transform)
///   Color32                   [r, g, b(, a)] with channels 0..255, or "#rrggbb[aa]"
///   enums                     a name declared with EnumNames / RegisterEnum
///   AssetPath                 a resource path string, or null
///   std::shared_ptr<A>        the name of an asset of the AssetLibrary kind registered for A
///
/// Another module adds a kind by specializing FieldCodec for its type, in its own header,
/// with the three members below, and including that header where it describes its fields.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/AssetLibrary.h"
#include "engine/content/AssetPath.h"
#include "engine/content/Color32.h"
#include "engine/content/ContentJson.h"
#include "engine/content/EnumNames.h"

namespace engine {

template <class V, class Enable = void>
struct FieldCodec {
  static_assert(sizeof(V) == 0,
                "this field type has no FieldCodec; specialize engine::FieldCodec<V> with "
                "Expected(), Decode(json, V&) and Encode(const V&)");
  /// What the JSON must be, for messages ("a number").
  static std::string Expected();
  /// Reads `in` into `out`; false (out untouched or partly set) when `in` has the wrong shape.
  static bool Decode(const nlohmann::json& in, V& out);
  /// The value as JSON, in a form Decode reads back.
  static nlohmann::json Encode(const V& value);
};

// Helpers for the glm and colour codecs (FieldCodec.cpp).
bool DecodeFloats(const nlohmann::json& in, float* out, int count);
nlohmann::json EncodeFloats(const float* values, int count);
bool DecodeColor32(const nlohmann::json& in, Color32& out);
bool DecodeColorVec4(const nlohmann::json& in, glm::vec4& out);
bool DecodeEuler(const nlohmann::json& in, glm::quat& out);
nlohmann::json EncodeEuler(const glm::quat& q);

template <>
struct FieldCodec<bool> {
  static std::string Expected() { return "true or false"; }
  static bool Decode(const nlohmann::json& in, bool& out) {
    if (!in.is_boolean()) return false;
    out = in.get<bool>();
    return true;
  }
  static nlohmann::json Encode(bool value) { return value; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static std::string Expected() { return "a whole number"; }
  static bool Decode(const nlohmann::json& in, V& out) {
    if (!in.is_number()) return false;
    const double d = in.get<double>();
    if (d < static_cast<double>(std::numeric_limits<V>::lowest()) ||
        d > static_cast<double>(std::numeric_limits<V>::max()) || d != std::trunc(d))
      return false;
    out = in.is_number_float() ? static_cast<V>(d) : in.get<V>();
    return true;
  }
  static nlohmann::json Encode(V value) { return value; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static std::string Expected() { return "a number"; }
  static bool Decode(const nlohmann::json& in, V& out) {
    if (!in.is_number()) return false;
    out = in.get<V>();
    return true;
  }
  static nlohmann::json Encode(V value) { return TidyNumber(value); }
};

template <>
struct FieldCodec<std::string> {
  static std::string Expected() { return "a string"; }
  static bool Decode(const nlohmann::json& in, std::string& out) {
    if (!in.is_string()) return false;
    out = in.get<std::string>();
    return true;
  }
  static nlohmann::json Encode(const std::string& value) { return value; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using Vec = glm::vec<N, float, glm::defaultp>;
  static std::string Expected() {
    if constexpr (N == 2) return "[x, y]";
    if constexpr (N == 3) return "[x, y, z]";
    return "[x, y, z, w] or a colour \"#rrggbb[aa]\"";
  }
  static bool Decode(const nlohmann::json& in, Vec& out) {
    if constexpr (N == 4)
      if (in.is_string()) return DecodeColorVec4(in, out);
    return DecodeFloats(in, &out[0], N);
  }
  static nlohmann::json Encode(const Vec& value) { return EncodeFloats(&value[0], N); }
};

template <>
struct FieldCodec<glm::quat> {
  static std::string Expected() { return "Euler degrees [x, y, z]"; }
  static bool Decode(const nlohmann::json& in, glm::quat& out) { return DecodeEuler(in, out); }
  static nlohmann::json Encode(const glm::quat& value) { return EncodeEuler(value); }
};

template <>
struct FieldCodec<Color32> {
  static std::string Expected() { return "[r, g, b, a] with 0..255 channels or \"#rrggbb[aa]\""; }
  static bool Decode(const nlohmann::json& in, Color32& out) { return DecodeColor32(in, out); }
  static nlohmann::json Encode(const Color32& value) { return FormatColor32(value); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Expected() {
    if (!EnumNames<E>::Declared())
      return "a name (none are declared for this enum: declare them with RegisterEnum)";
    return "one of " + EnumNames<E>::List();
  }
  static bool Decode(const nlohmann::json& in, E& out) {
    if (!in.is_string()) return false;
    const auto value = EnumNames<E>::ValueOf(in.get_ref<const std::string&>());
    if (!value) return false;
    out = *value;
    return true;
  }
  static nlohmann::json Encode(E value) {
    if (const std::string* name = EnumNames<E>::NameOf(value)) return *name;
    return static_cast<int64_t>(value);
  }
};

template <>
struct FieldCodec<AssetPath> {
  static std::string Expected() { return "an asset path (a string) or null"; }
  static bool Decode(const nlohmann::json& in, AssetPath& out) {
    if (in.is_null()) {
      out.path.clear();
      return true;
    }
    if (!in.is_string()) return false;
    out.path = in.get<std::string>();
    return true;
  }
  static nlohmann::json Encode(const AssetPath& value) {
    return value.Empty() ? nlohmann::json() : nlohmann::json(value.path);
  }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>> {
  static std::string Expected() {
    const std::string* kind = AssetLibrary::Global().KindOf<A>();
    return kind ? "the name of a " + *kind + ", or null"
                : "an asset name (no asset kind is registered for this field's type)";
  }
  static bool Decode(const nlohmann::json& in, std::shared_ptr<A>& out) {
    if (in.is_null()) {
      out.reset();
      return true;
    }
    const std::string* kind = AssetLibrary::Global().KindOf<A>();
    if (!in.is_string() || kind == nullptr) return false;
    auto asset = AssetLibrary::Global().Load<A>(*kind, in.get<std::string>());
    if (!asset) return false;
    out = std::move(asset);
    return true;
  }
  static nlohmann::json Encode(const std::shared_ptr<A>& value) {
    if (!value) return nullptr;
    std::string name = AssetLibrary::Global().NameOf(*value);
    return name.empty() ? nlohmann::json() : nlohmann::json(name);
  }
};

}  // namespace engine
