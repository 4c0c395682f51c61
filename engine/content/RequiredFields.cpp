/*
 * Finds the required references a component still lacks by asking its registered type, and logs
 * one error for each. Logging builds on the same collected list, so its count and order match what
 * other callers get.
 */
#include "engine/content/RequiredFields.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {

std::vector<std::string> UnsetRequiredFields(const Component& component) {
  std::vector<std::string> unset;
  const ComponentType* type = ComponentRegistry::Global().TypeOf(component);
  if (type == nullptr) return unset;
  for (const auto& field : type->Fields()) {
    if (!field->IsRequired()) continue;
    // One list field can add several entries: field "targets" with suffix "/2" gives "targets/2",
    // while a single reference has an empty suffix and adds just its name.
    for (const std::string& which : field->UnsetReferences(component))
      unset.push_back(field->Name() + which);
  }
  return unset;
}

int LogUnsetRequiredFields(const Component& component, std::string_view tag) {
  const std::vector<std::string> unset = UnsetRequiredFields(component);
  const GameObject* object = component.GetGameObject();
  const std::string name = object != nullptr ? object->Name() : std::string();
  for (const std::string& field : unset)
    Log::Error(std::string(tag) + ": [" + name + "] no " + field + " set, skipping what needs it");
  return static_cast<int>(unset.size());
}

}  // namespace engine
