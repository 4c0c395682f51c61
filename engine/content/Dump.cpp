/*
 * Walks a live object tree and writes it as template JSON, going from object to components to
 * fields. Values pass through the same codecs that read content. One RefScope, made for the top
 * object, is handed down the whole recursion so that references at any depth are expressed from
 * that same root.
 */
#include "engine/content/Dump.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/Layers.h"
#include "engine/content/RefScope.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

using Json = nlohmann::json;

Json DumpTransform(const Transform& t) {
  return Json{{"position", FieldCodec<glm::vec3>::Encode(t.LocalPosition())},
              {"rotation", FieldCodec<glm::quat>::Encode(t.LocalRotation())},
              {"scale", FieldCodec<glm::vec3>::Encode(t.LocalScale())}};
}

// A layer without a name is written as its number, so the value is not lost.
Json DumpLayer(int layer) {
  const std::string& name = Layers::Project().NameOf(layer);
  return name.empty() ? Json(layer) : Json(name);
}

Json DumpTree(const GameObject& object, const RefScope& scope) {
  Json out{{"name", object.Name()},
           {"tag", object.Tag()},
           {"layer", DumpLayer(object.Layer())},
           {"active", object.ActiveSelf()},
           {"transform", DumpTransform(*object.GetTransform())}};
  Json components = Json::array();
  // The transform is among the components but already has its own "transform" key, so it is
  // skipped here.
  for (const auto& c : object.Components())
    if (c.get() != object.GetTransform()) components.push_back(DumpComponent(*c, scope));
  out["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : object.GetTransform()->Children())
    children.push_back(DumpTree(*child->GetGameObject(), scope));
  out["children"] = std::move(children);
  return out;
}

}  // namespace

Json DumpComponent(const Component& component, const RefScope& scope) {
  const ComponentType* type = ComponentRegistry::Global().TypeOf(component);
  // An unregistered type falls back to TypeName() and, having no declared fields, gets no field
  // keys.
  Json out{{"type", type ? type->Name() : std::string(component.TypeName())}};
  // Written only when false, which keeps dumps of enabled components short.
  if (!component.Enabled()) out["enabled"] = false;
  if (type != nullptr)
    for (const auto& field : type->Fields()) out[field->Name()] = field->Dump(component, scope);
  return out;
}

Json DumpObject(const GameObject* object) {
  if (object == nullptr) return nullptr;
  // The cast only satisfies ForTemplate's non-const parameter; the dump itself reads through const
  // access.
  const RefScope scope = RefScope::ForTemplate(const_cast<GameObject*>(object));
  return DumpTree(*object, scope);
}

}  // namespace engine
