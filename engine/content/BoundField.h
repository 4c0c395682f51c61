/*
 * Converts one value of a component, reached through a getter and a setter, between its C++ form
 * and JSON. BoundField hides the component type behind FieldInfo and forwards to FieldKind, picked
 * at compile time from V, which runs one ItemKind for a single value or one per element of a
 * vector. Check takes no RefScope and returns the JSON to use, or nullopt when there is nothing
 * usable; Apply decodes such JSON later, when the scope can find the objects that references name.
 * Dump goes the other way, through the getter and Encode.
 */
#pragma once
/// BoundField<T, V>: the typed FieldInfo behind TypeDescriptor::Field. V is a plain value kind
/// (see FieldCodec.h), a reference Ref<X> (X = GameObject, Transform or any component type),
/// or a std::vector of either.
///
/// Checking never fails a whole load: a value of the wrong shape keeps the field's default, a
/// bad list item becomes the item type's default (so list positions stay where the author put
/// them), a number out of range is clamped; each is reported with the fallback used.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/ContentJson.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/FieldInfo.h"
#include "engine/content/RefScope.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
namespace field_detail {

using Json = nlohmann::json;

template <class V>
struct IsRef : std::false_type {};
// Target exists only in this specialization, so code may name it only inside an if constexpr on
// IsRef.
template <class X>
struct IsRef<Ref<X>> : std::true_type {
  using Target = X;
};

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// What a Ref<X> points at and how it is picked from an object.
template <class X>
struct RefTarget {
  // Component is the catch-all: any other X is picked by a type test and is written with a ":Type"
  // suffix.
  static constexpr RefInfo::Target kTarget =
      std::is_same_v<X, GameObject>  ? RefInfo::Target::GameObject
      : std::is_same_v<X, Transform> ? RefInfo::Target::Transform
                                     : RefInfo::Target::Component;
  // Always false for a GameObject reference, which names the object itself. Otherwise dynamic_cast
  // also accepts components derived from X, so a reference to a base type can hold any of them.
  static bool Accepts(const Component& c) {
    if constexpr (std::is_same_v<X, GameObject>)
      return false;
    else
      return dynamic_cast<const X*>(&c) != nullptr;
  }
  // A null object passes through as null, so callers need not test the lookup. The type name
  // matters only for components; the static_cast there is unchecked and relies on PickComponent
  // returning null or a component that Accepts passed.
  static X* Pick(GameObject* object, std::string_view type) {
    if (object == nullptr) return nullptr;
    if constexpr (std::is_same_v<X, GameObject>)
      return object;
    else if constexpr (std::is_same_v<X, Transform>)
      return object->GetTransform();
    else
      return static_cast<X*>(PickComponent(*object, type, &Accepts));
  }
  static const GameObject* Owner(const X& x) {
    if constexpr (std::is_same_v<X, GameObject>)
      return &x;
    else
      return x.GetGameObject();
  }
  static const RefInfo* Info(bool list) {
    // Function-local statics give each X one pair of records that outlive every field, so the
    // returned pointer can be kept.
    static const RefInfo kSingle{kTarget, false, &Accepts, typeid(X)};
    static const RefInfo kList{kTarget, true, &Accepts, typeid(X)};
    return list ? &kList : &kSingle;
  }
};

// One plain value through its codec, with the field's range and asset kind.
template <class E>
struct ValueKind {
  // bool counts as arithmetic in C++, so it is excluded by hand to keep ranges off true/false
  // fields.
  static constexpr bool kNumeric = std::is_arithmetic_v<E> && !std::is_same_v<E, bool>;

  static std::string Expected(const FieldInfo& f) {
    return FieldCodec<E>::Expected() + f.RangeText();
  }
  static std::string Fallback(const Json& defaultValue) {
    return "the default " + Shorten(defaultValue);
  }
  // A list position has no default of its own, so a value-initialised E stands in, for example 0
  // for an int.
  static std::string ItemFallback() { return Shorten(FieldCodec<E>::Encode(E{})); }
  static Json ItemDefault() { return FieldCodec<E>::Encode(E{}); }

  // Returns the input JSON itself when it is acceptable, a replacement when it was clamped, and
  // nullopt when the caller must fall back. With a range of 0..10, an input of 15 is reported and
  // comes back as 10, while "x" for a number is reported and gives nullopt.
  static std::optional<Json> Check(const Json& in, const FieldCheck& c, const FieldInfo& f,
                                   const std::string& fallback) {
    E value{};
    if (!FieldCodec<E>::Decode(in, value)) {
      c.Problem(MismatchMessage(Expected(f), in, fallback));
      return std::nullopt;
    }
    // The comparison must be compiled out for other kinds, since a string or vector cannot be
    // compared with the limits.
    if constexpr (kNumeric) {
      if (f.HasRange() && (value < f.Min() || value > f.Max())) {
        const E clamped = static_cast<E>(std::clamp<double>(value, f.Min(), f.Max()));
        const Json out = FieldCodec<E>::Encode(clamped);
        c.Problem(Shorten(in) + " is out of range " + FormatNumber(f.Min()) + ".." +
                  FormatNumber(f.Max()) + "; using " + Shorten(out));
        return out;
      }
    }
    if constexpr (std::is_same_v<E, AssetPath>) {
      const AssetLibrary& assets = AssetLibrary::Global();
      // An empty path means no asset and passes. A kind that is not registered passes too, because
      // there is no library to ask about the path.
      if (!value.Empty() && assets.HasKind(f.AssetKind()) &&
          !assets.Exists(f.AssetKind(), value.path)) {
        c.Problem("no " + f.AssetKind() + " named \"" + value.path + "\"; using " + fallback);
        return std::nullopt;
      }
    }
    return in;
  }
  // The codec's verdict is dropped because Check is the place where a mismatch is reported.
  static void Decode(const Json& in, E& out, const RefScope&) { FieldCodec<E>::Decode(in, out); }
  static Json Encode(const E& value, const RefScope&) { return FieldCodec<E>::Encode(value); }
};

// One reference: a path string (or null) resolved once the file's objects exist.
template <class X>
struct RefKind {
  static constexpr bool kNumeric = false;
  using Target = RefTarget<X>;

  static std::string Expected(const FieldInfo&) {
    return "a path like \"Body/Arm\" or \"Body/Arm:Type\", or null";
  }
  static std::string Fallback(const Json&) { return "an empty reference"; }
  static std::string ItemFallback() { return "an empty reference"; }
  static Json ItemDefault() { return nullptr; }

  static std::optional<Json> Check(const Json& in, const FieldCheck& c, const FieldInfo& f,
                                   const std::string& fallback) {
    // Only the shape is tested here. A well-formed path to an object that does not exist passes,
    // and turns into an empty reference in Decode.
    if (in.is_null() || in.is_string()) return in;
    c.Problem(MismatchMessage(Expected(f), in, fallback));
    return std::nullopt;
  }
  static void Decode(const Json& in, Ref<X>& out, const RefScope& scope) {
    // Resetting first makes null, an empty string and a non-string all leave the reference empty.
    out.Reset();
    if (!in.is_string() || in.get_ref<const std::string&>().empty()) return;
    const RefPath path = SplitRefPath(in.get_ref<const std::string&>());
    out = Target::Pick(scope.FindObject(path.object), path.type);
  }
  // A component on Body/Arm is written as "Body/Arm:" plus its type name, which SplitRefPath takes
  // apart again on reading. A GameObject or Transform needs only the object's path.
  static Json Encode(const Ref<X>& ref, const RefScope& scope) {
    const X* x = ref.Get();
    if (x == nullptr) return nullptr;
    std::string path = scope.PathOf(*Target::Owner(*x));
    if constexpr (Target::kTarget == RefInfo::Target::Component) {
      path += ':';
      path += x->TypeName();
    }
    return path;
  }
};

// The choice goes through a struct because an alias template cannot be specialized for Ref<X>.
template <class E>
struct ItemKindOf {
  using Type = ValueKind<E>;
};
template <class X>
struct ItemKindOf<Ref<X>> {
  using Type = RefKind<X>;
};
template <class E>
using ItemKind = typename ItemKindOf<E>::Type;

// A field holding one item.
template <class V>
struct FieldKind {
  using Item = ItemKind<V>;
  static constexpr bool kNumeric = Item::kNumeric;

  static std::string Expected(const FieldInfo& f) { return Item::Expected(f); }
  static const RefInfo* Reference() {
    if constexpr (IsRef<V>::value)
      return RefTarget<typename IsRef<V>::Target>::Info(false);
    else
      return nullptr;
  }
  static std::optional<Json> Check(const Json& in, const FieldCheck& c, const FieldInfo& f,
                                   const Json& defaultValue) {
    return Item::Check(in, c, f, Item::Fallback(defaultValue));
  }
  static void Decode(const Json& in, V& out, const RefScope& scope) {
    Item::Decode(in, out, scope);
  }
  static Json Encode(const V& value, const RefScope& scope) { return Item::Encode(value, scope); }
  // Each entry is a JSON pointer suffix relative to the field, so "" means the field itself. Plain
  // values never report anything.
  static std::vector<std::string> Unset(const V& value) {
    if constexpr (IsRef<V>::value)
      if (!value.IsLive()) return {""};
    return {};
  }
};

// A field holding a std::vector of items.
template <class E, class A>
struct FieldKind<std::vector<E, A>> {
  using Item = ItemKind<E>;
  static constexpr bool kNumeric = Item::kNumeric;

  static std::string Expected(const FieldInfo& f) {
    return "a list, each item " + Item::Expected(f);
  }
  static const RefInfo* Reference() {
    if constexpr (IsRef<E>::value)
      return RefTarget<typename IsRef<E>::Target>::Info(true);
    else
      return nullptr;
  }
  static std::optional<Json> Check(const Json& in, const FieldCheck& c, const FieldInfo& f,
                                   const Json& defaultValue) {
    // Without an array there are no positions to keep, so the whole field falls back instead of
    // single items.
    if (!in.is_array()) {
      c.Problem(MismatchMessage(Expected(f), in, "the default " + Shorten(defaultValue)));
      return std::nullopt;
    }
    Json out = Json::array();
    // Each item is checked on its own and always yields one output entry: for a list of ints, [1,
    // "x", 3] becomes [1, 0, 3] with one problem reported.
    for (size_t i = 0; i < in.size(); ++i) {
      std::optional<Json> item = Item::Check(in[i], c.At(i), f, Item::ItemFallback());
      out.push_back(item ? std::move(*item) : Item::ItemDefault());
    }
    return out;
  }
  static void Decode(const Json& in, std::vector<E, A>& out, const RefScope& scope) {
    out.clear();
    if (!in.is_array()) return;
    // Resizing after the clear value-initialises every element, so nothing from the old list
    // survives in an item that fails to decode.
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) Item::Decode(in[i], out[i], scope);
  }
  static Json Encode(const std::vector<E, A>& values, const RefScope& scope) {
    Json out = Json::array();
    for (const E& v : values) out.push_back(Item::Encode(v, scope));
    return out;
  }
  // A list whose items 0 and 2 are not live gives "/0" and "/2".
  static std::vector<std::string> Unset(const std::vector<E, A>& values) {
    std::vector<std::string> out;
    if constexpr (IsRef<E>::value)
      for (size_t i = 0; i < values.size(); ++i)
        if (!values[i].IsLive()) out.push_back("/" + std::to_string(i));
    return out;
  }
};

}  // namespace field_detail

/// A field of component type T holding a V, read and written through `get` and `set`.
template <class T, class V>
class BoundField final : public FieldInfo {
 public:
  using Getter = std::function<V(const T&)>;
  using Setter = std::function<void(T&, V)>;
  using Kind = field_detail::FieldKind<V>;

  BoundField(std::string name, Getter get, Setter set)
      : FieldInfo(std::move(name)), get_(std::move(get)), set_(std::move(set)) {}

  std::string Expected() const override { return Kind::Expected(*this); }
  const RefInfo* Reference() const override { return Kind::Reference(); }

  std::optional<nlohmann::json> Check(const nlohmann::json& value,
                                      const FieldCheck& check) const override {
    nlohmann::json defaultValue;
    // The default serves only the messages. It is encoded with an empty scope, and stays JSON null
    // when there is no prototype.
    if (check.prototype != nullptr)
      defaultValue = Kind::Encode(get_(static_cast<const T&>(*check.prototype)), RefScope());
    return Kind::Check(value, check, *this, defaultValue);
  }
  // The setter runs whatever the decoding gave, so JSON of the wrong shape would overwrite the
  // field with a fallback value. Pass only what Check returned, and skip the call on nullopt to
  // keep the field's default. The component must really be a T, as the cast is unchecked.
  void Apply(Component& component, const nlohmann::json& value,
             const RefScope& scope) const override {
    V decoded{};
    Kind::Decode(value, decoded, scope);
    set_(static_cast<T&>(component), std::move(decoded));
  }
  nlohmann::json Dump(const Component& component, const RefScope& scope) const override {
    return Kind::Encode(get_(static_cast<const T&>(component)), scope);
  }
  std::vector<std::string> UnsetReferences(const Component& component) const override {
    return Kind::Unset(get_(static_cast<const T&>(component)));
  }

 protected:
  bool IsNumeric() const override { return Kind::kNumeric; }
  // A list of paths counts as well, since its items go through the same asset lookup.
  bool IsAssetPath() const override {
    if constexpr (field_detail::IsVector<V>::value)
      return std::is_same_v<typename V::value_type, AssetPath>;
    else
      return std::is_same_v<V, AssetPath>;
  }

 private:
  Getter get_;
  Setter set_;
};

}  // namespace engine
