/*
 * Translates between reference paths and live objects, in both directions. A scope starts either
 * from one template root or from a list of scene roots; FindObject walks down from there by name,
 * and PathOf climbs the parents to write the path back. Both are pointers the scope does not own.
 */
#include "engine/content/RefScope.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// "a/b/c" -> "a" and "b/c".
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

GameObject* Below(GameObject* start, std::string_view rest) {
  if (start == nullptr || rest.empty()) return start;
  Transform* t = start->GetTransform()->Find(std::string(rest));
  return t ? t->GetGameObject() : nullptr;
}

// Names from `object` up to (not including) `stop`, joined with '/'.
std::string PathUpTo(const GameObject& object, const Transform* stop) {
  std::string path = object.Name();
  for (Transform* p = object.GetTransform()->Parent(); p != nullptr && p != stop; p = p->Parent())
    path = p->GetGameObject()->Name() + "/" + path;
  return path;
}

}  // namespace

RefPath SplitRefPath(std::string_view text) {
  // Splitting at the last ':' lets an object's name contain one: "A:B:Spinner" gives the object
  // "A:B" and the type "Spinner".
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
}

// A component with the right type name that is not accepted is passed over and the search goes on.
Component* PickComponent(const GameObject& object, std::string_view typeName,
                         bool (*accepts)(const Component&)) {
  for (const auto& c : object.Components()) {
    if (!typeName.empty() && typeName != c->TypeName()) continue;
    if (accepts(*c)) return c.get();
  }
  return nullptr;
}

RefScope RefScope::ForTemplate(GameObject* root) {
  RefScope scope;
  scope.root_ = root;
  return scope;
}

RefScope RefScope::ForScene(const std::vector<GameObject*>* roots) {
  RefScope scope;
  scope.sceneRoots_ = roots;
  return scope;
}

GameObject* RefScope::FindObject(std::string_view path) const {
  // A scope with neither a root nor scene roots ends up here with a null root_, and Below passes
  // the null on.
  if (sceneRoots_ == nullptr) return (path.empty() || path == ".") ? root_ : Below(root_, path);
  const auto [first, rest] = SplitFirst(path);
  // The first root with the name settles the result: if the rest of the path is not below it,
  // later roots of that name are not tried.
  for (GameObject* root : *sceneRoots_)
    if (root->Name() == first) return Below(root, rest);
  return nullptr;
}

// For a template root Tank, its grandchild gives "Body/Trail", while an object elsewhere gives
// "/Hud/Score". Scene paths start at a root's name and carry no leading slash.
std::string RefScope::PathOf(const GameObject& object) const {
  if (root_ != nullptr) {
    if (&object == root_) return ".";
    if (object.GetTransform()->IsChildOf(root_->GetTransform()))
      return PathUpTo(object, root_->GetTransform());
  }
  if (sceneRoots_ != nullptr) return PathUpTo(object, nullptr);
  return "/" + PathUpTo(object, nullptr);
}

}  // namespace engine
