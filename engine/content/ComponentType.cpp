/*
 * Holds one component type's factory and fields, and builds a single default instance when it is
 * first asked for. Field lookups scan the list in declaration order.
 */
#include "engine/content/ComponentType.h"

#include <cassert>

#include "engine/core/Component.h"

namespace engine {

ComponentType::ComponentType(std::string name, std::type_index type, Factory factory)
    : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

// Defined here because destroying prototype_ needs the complete Component, which the header only
// forward-declares.
ComponentType::~ComponentType() = default;

const Component& ComponentType::Prototype() const {
  if (!prototype_) prototype_ = factory_();
  return *prototype_;
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const auto& f : fields_)
    if (f->Name() == name) return f.get();
  return nullptr;
}

std::string ComponentType::FieldNames() const {
  std::string out;
  for (const auto& f : fields_) out += (out.empty() ? "" : ", ") + f->Name();
  return out;
}

FieldInfo& ComponentType::AddField(std::unique_ptr<FieldInfo> field) {
  assert(FindField(field->Name()) == nullptr && "a field of this name is already declared");
  // DumpComponent writes these two keys into the same JSON object as the fields, so a field so
  // named would overwrite them.
  assert(field->Name() != "type" && field->Name() != "enabled" &&
         "\"type\" and \"enabled\" are component keys of content files, not field names");
  fields_.push_back(std::move(field));
  return *fields_.back();
}

}  // namespace engine
