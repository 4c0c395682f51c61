#pragma once
/// Debug dump: a live object tree as JSON in the template format (name, tag, layer, active,
/// transform, components with every declared field, children), so a dump can be read, diffed
/// or loaded back as a template. References inside the tree dump as paths relative to the
/// dumped object ("." for itself); references outside it as "/Root/Child" from the world's
/// roots. Unregistered components dump only their type name.

#include <nlohmann/json.hpp>

namespace engine {

class Component;
class GameObject;
class RefScope;

/// The tree under `object` (null for a null object).
nlohmann::json DumpObject(const GameObject* object);
/// One component: {"type": ..., "enabled": false when disabled, fields...}.
nlohmann::json DumpComponent(const Component& component, const RefScope& scope);

}  // namespace engine
