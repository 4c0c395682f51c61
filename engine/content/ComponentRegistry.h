#pragma once
/// ComponentRegistry: the component types content files may name, each with its declared
/// fields. Registration is explicit, once at start-up (no static initialisers: a static
/// library drops translation units nothing refers to):
///
///   ComponentRegistry& registry = ComponentRegistry::Global();
///   registry.RegisterEnum<Lane>("Lane", {{"Left", Lane::Left}, {"Right", Lane::Right}});
///   registry.Register<Spinner>("Spinner");                     // calls Spinner::Describe
///   registry.Register<Camera>("Camera", &DescribeCamera);      // fields declared elsewhere
///
/// Registering makes T::TypeName() answer the registered name (unless T overrides TypeName).
/// Registering the same type under the same name again does nothing, so start-up code may run
/// once per engine.

#include <cassert>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/ComponentType.h"
#include "engine/content/EnumNames.h"
#include "engine/content/TypeDescriptor.h"
#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  /// The registry content loading uses; it also names types for Component::TypeName().
  static ComponentRegistry& Global();

  /// Registers T under `name`, its fields declared by T::Describe(TypeDescriptor<T>&) when T
  /// has one.
  template <class T>
  ComponentType& Register(std::string name);
  /// Registers T under `name` with its fields declared by `describe`.
  template <class T>
  ComponentType& Register(std::string name, void (*describe)(TypeDescriptor<T>&));

  /// Declares the names of an enum's values for fields of that type (see EnumNames).
  template <class E>
  void RegisterEnum(std::string typeName, std::vector<std::pair<std::string, E>> pairs) {
    EnumNames<E>::Declare(std::move(typeName), std::move(pairs));
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  template <class T>
  const ComponentType* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  /// The type of `component`'s dynamic type, or nullptr when it is not registered.
  const ComponentType* TypeOf(const Component& component) const;
  /// Every registered name, sorted.
  std::vector<std::string> Names() const;

 private:
  template <class T>
  ComponentType* Begin(std::string& name, bool& isNew);
  ComponentType* Add(std::unique_ptr<ComponentType> type);

  std::vector<std::unique_ptr<ComponentType>> types_;
  std::map<std::string, ComponentType*, std::less<>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

template <class T>
ComponentType* ComponentRegistry::Begin(std::string& name, bool& isNew) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
  static_assert(std::is_default_constructible_v<T>,
                "content makes components with their default constructor");
  isNew = false;
  if (auto it = byType_.find(typeid(T)); it != byType_.end()) {
    assert(it->second->Name() == name && "this type is already registered under another name");
    return it->second;
  }
  assert(Find(name) == nullptr && "another type is already registered under this name");
  isNew = true;
  return Add(std::make_unique<ComponentType>(std::move(name), typeid(T),
                                             [] { return MakeComponent<T>(); }));
}

template <class T>
ComponentType& ComponentRegistry::Register(std::string name) {
  bool isNew = false;
  ComponentType* type = Begin<T>(name, isNew);
  if (isNew) {
    TypeDescriptor<T> descriptor(*type);
    if constexpr (requires { T::Describe(descriptor); }) T::Describe(descriptor);
  }
  return *type;
}

template <class T>
ComponentType& ComponentRegistry::Register(std::string name, void (*describe)(TypeDescriptor<T>&)) {
  bool isNew = false;
  ComponentType* type = Begin<T>(name, isNew);
  if (isNew && describe != nullptr) {
    TypeDescriptor<T> descriptor(*type);
    describe(descriptor);
  }
  return *type;
}

}  // namespace engine
