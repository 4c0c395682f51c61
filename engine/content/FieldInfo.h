#pragma once
/// FieldInfo: one declared field of a component type, type-erased. The same object reads the
/// field from JSON (checking it, with messages), sets it on a component and dumps it back.
/// TypeDescriptor makes them (BoundField.h holds the typed implementation).

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentProblem.h"

namespace engine {

class Component;
class RefScope;

/// What a reference field points at, so a template's paths can be checked before any object
/// exists.
struct RefInfo {
  enum class Target { GameObject, Transform, Component };
  Target target;
  bool list;                          ///< a std::vector of references
  bool (*accepts)(const Component&);  ///< for Component targets: is it of the field's type
  std::type_index type;               ///< the referenced type
};

/// Where a value is being checked: the file, the JSON pointer and where problems go.
struct FieldCheck {
  std::string file;
  std::string pointer;
  const ProblemSink* sink = nullptr;
  const Component* prototype = nullptr;  ///< a default-made component: the defaults

  void Problem(std::string message) const;
  /// The same check one list item deeper.
  FieldCheck At(size_t index) const;
};

class FieldInfo {
 public:
  explicit FieldInfo(std::string name) : name_(std::move(name)) {}
  virtual ~FieldInfo() = default;
  FieldInfo(const FieldInfo&) = delete;
  FieldInfo& operator=(const FieldInfo&) = delete;

  const std::string& Name() const { return name_; }
  /// What the JSON value must be ("a number in 0..1000").
  virtual std::string Expected() const = 0;
  /// Non-null for Ref<T> and std::vector<Ref<T>> fields.
  virtual const RefInfo* Reference() const { return nullptr; }

  /// Checks a value read from a file, reporting each problem with its fallback. Returns the
  /// value to set (bad list items replaced, numbers clamped), or nullopt to keep the default.
  /// Reference paths are only shape-checked here; the template loader checks where they lead.
  virtual std::optional<nlohmann::json> Check(const nlohmann::json& value,
                                              const FieldCheck& check) const = 0;
  /// Sets the field on `component` (of the described type) from a checked value; reference
  /// paths resolve through `scope`.
  virtual void Apply(Component& component, const nlohmann::json& value,
                     const RefScope& scope) const = 0;
  /// The field's value on `component`; references as paths relative to `scope`.
  virtual nlohmann::json Dump(const Component& component, const RefScope& scope) const = 0;

  /// Limits a number field (or each number of a list) to [min, max]; a value outside is
  /// reported and clamped.
  FieldInfo& Range(double min, double max);
  /// Names the asset kind of an AssetPath field ("Sprite", "AudioClip"); when that kind is
  /// registered in the AssetLibrary, a path it does not know is reported.
  FieldInfo& Asset(std::string kind);
  /// Marks a reference field (or every entry of a reference list) as one its component needs:
  /// the component's start check and the content check both report each one left unset
  /// (UnsetRequiredFields).
  FieldInfo& Required();

  bool HasRange() const { return range_.has_value(); }
  double Min() const { return range_ ? range_->first : 0.0; }
  double Max() const { return range_ ? range_->second : 0.0; }
  const std::string& AssetKind() const { return assetKind_; }
  bool IsRequired() const { return required_; }
  /// The references of this field left unset on `component`: "" for the field itself, "/2"
  /// for entry 2 of a list. Empty for a field that holds no references.
  virtual std::vector<std::string> UnsetReferences(const Component& component) const = 0;
  /// " in 0..1000" when the field has a range, else "".
  std::string RangeText() const;

 protected:
  virtual bool IsNumeric() const { return false; }
  virtual bool IsAssetPath() const { return false; }

 private:
  std::string name_;
  std::optional<std::pair<double, double>> range_;
  std::string assetKind_;
  bool required_ = false;
};

}  // namespace engine
