/*
 * Owns the component types in one list and indexes them in two maps, by content name and by C++
 * type, both filled by Add. Lookups hand out pointers to heap objects the list owns, so they stay
 * valid as it grows. Creating the global registry also installs the lookup through which
 * components learn their registered names.
 */
#include "engine/content/ComponentRegistry.h"

namespace engine {
namespace {

// Component::TypeName() of a type that does not override it.
const char* RegisteredName(const Component& component) {
  const ComponentType* type = ComponentRegistry::Global().TypeOf(component);
  return type ? type->Name().c_str() : nullptr;
}

}  // namespace

ComponentRegistry& ComponentRegistry::Global() {
  // Never destroyed: components destroyed late at exit may still ask for their names.
  static ComponentRegistry* registry = [] {
    auto* r = new ComponentRegistry();
    Component::SetTypeNameLookup(&RegisteredName);
    return r;
  }();
  return *registry;
}

ComponentType* ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  ComponentType* raw = type.get();
  types_.push_back(std::move(type));
  // emplace keeps an entry that already exists, so Begin asserts that type and name are new before
  // calling here.
  byName_.emplace(raw->Name(), raw);
  byType_.emplace(raw->Type(), raw);
  return raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  const auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
  // typeid sees the dynamic type and the match is exact: an unregistered subclass of a registered
  // type yields nullptr.
  return Find(std::type_index(typeid(component)));
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, type] : byName_) out.push_back(name);
  return out;
}

}  // namespace engine
