#pragma once
/// RefScope: where the reference paths of a content file lead once its objects exist.
///
/// A path names an object inside the same file: in a template, relative to the template's root
/// ("Body/Trail"; "." is the root itself); in a scene, starting with a root object's name
/// ("Main Camera/Rig"). ":Type" after the path picks a component by its registered type name
/// ("Body/Trail:TrailRenderer"; ":Spinner" alone is the root's). Each step takes the first
/// child of that name, like Transform::Find.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

/// A reference path split at its ':' ("Body/Trail:TrailRenderer" -> "Body/Trail",
/// "TrailRenderer").
struct RefPath {
  std::string object;  ///< "" or "." for the template root
  std::string type;    ///< registered component type name; "" for none
};

/// Splits `text` at its last ':'.
RefPath SplitRefPath(std::string_view text);

/// The first component of `object` that `accepts` and, when `typeName` is given, whose
/// TypeName() is `typeName`; nullptr if none.
Component* PickComponent(const GameObject& object, std::string_view typeName,
                         bool (*accepts)(const Component&));

class RefScope {
 public:
  /// A scope that resolves nothing (defaults, objects outside any file).
  RefScope() = default;
  /// Paths relative to the template instance rooted at `root`.
  static RefScope ForTemplate(GameObject* root);
  /// Paths from the roots of a scene (the vector may still grow until the paths are used).
  static RefScope ForScene(const std::vector<GameObject*>* roots);

  void SetRoot(GameObject* root) { root_ = root; }
  GameObject* Root() const { return root_; }

  /// The object at `path` (see above), or nullptr.
  GameObject* FindObject(std::string_view path) const;
  /// The path of `object` relative to the scope ("." for the root); outside it, the path from
  /// the world's roots with a leading '/'.
  std::string PathOf(const GameObject& object) const;

 private:
  GameObject* root_ = nullptr;
  const std::vector<GameObject*>* sceneRoots_ = nullptr;
};

}  // namespace engine
