#pragma once
/// ComponentType: what the registry knows of one component type — its content name, how to
/// make one, and its declared fields in declaration order.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/FieldInfo.h"

namespace engine {

class Component;

class ComponentType {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  ComponentType(std::string name, std::type_index type, Factory factory);
  ~ComponentType();
  ComponentType(const ComponentType&) = delete;
  ComponentType& operator=(const ComponentType&) = delete;

  /// The name content files use ("Spinner").
  const std::string& Name() const { return name_; }
  std::type_index Type() const { return type_; }
  /// A new, unattached component of this type.
  std::unique_ptr<Component> Create() const { return factory_(); }
  /// A default-made instance, kept for defaults in messages and type checks of references.
  /// Made on first use: component constructors must not need an engine.
  const Component& Prototype() const;

  const std::vector<std::unique_ptr<FieldInfo>>& Fields() const { return fields_; }
  /// The field called `name`, or nullptr.
  const FieldInfo* FindField(std::string_view name) const;
  /// Every field name, comma separated, in declaration order.
  std::string FieldNames() const;

  /// Adds a field (TypeDescriptor does this); asserts when the name is taken.
  FieldInfo& AddField(std::unique_ptr<FieldInfo> field);

 private:
  std::string name_;
  std::type_index type_;
  Factory factory_;
  std::vector<std::unique_ptr<FieldInfo>> fields_;
  mutable std::unique_ptr<Component> prototype_;
};

}  // namespace engine
