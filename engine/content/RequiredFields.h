#pragma once
/// The references a component needs, as its type declares them (FieldInfo::Required): which
/// are unset on a component, for its start check and for the content check, so the list is
/// written once, in the type's Describe.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

/// Every required reference of `component` left unset, in declaration order: the field's
/// name, or "name/i" for entry i of a list. Empty when all are set or the type is not
/// registered.
std::vector<std::string> UnsetRequiredFields(const Component& component);

/// Logs an error for each of them, "`tag`: [object] no FIELD set, skipping what needs it"
/// (the component goes on without them); returns how many.
int LogUnsetRequiredFields(const Component& component, std::string_view tag);

}  // namespace engine
