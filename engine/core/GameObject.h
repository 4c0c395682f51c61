#pragma once
/// GameObject: a named node of the world with a tag, a layer, an active flag, a transform
/// (its place in the hierarchy) and components.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRole.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class World;

/// Whether `c` carries T's role bit (defined in Component.h).
template <class T>
bool HasRoleOf(const Component* c);
/// A new component that knows its type's per-frame hooks (defined in Component.h).
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

class GameObject : public Object {
 public:
  ~GameObject() override;

  /// Creates an empty active object at the root (or under `parent`) of the current world.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  /// First active object with this name, in creation order; nullptr if none.
  static GameObject* Find(const std::string& name);
  /// First active object with this tag; nullptr if none.
  static GameObject* FindWithTag(const std::string& tag);
  /// Every active object with this tag, in creation order.
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  Transform* GetTransform() const { return transform_; }
  World& GetWorld() const { return *world_; }

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  /// Layer index (see Layers for names).
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  /// Layer changes of active objects so far, in this process (the physics lets resting bodies
  /// sleep only while the layers they meet stay as they were).
  static uint64_t ActiveLayerChanges();

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates; enable/disable hooks run at once over the subtree.
  void SetActive(bool active);

  /// Adds a component; its Awake and OnEnable run at once when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    std::unique_ptr<T> c = MakeComponent<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  /// Adds an already made component (content loading, registries).
  Component* AttachComponent(std::unique_ptr<Component> component);

  /// First component of type T (enabled or not); nullptr if none.
  template <class T>
  T* GetComponent() const {
    if constexpr (RoleComponent<T>) {
      for (const auto& c : components_)
        if (HasRoleOf<T>(c.get())) return static_cast<T*>(c.get());
    } else {
      for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// First T on this object or below it, depth first in sibling order; inactive objects
  /// are searched only when `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  bool Persistent() const { return persistent_; }

 private:
  friend class World;
  friend class Object;
  friend class Transform;
  GameObject(World& world, std::string name);
  void RefreshActiveInHierarchy();

  World* world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
};

}  // namespace engine

// Transform completes the templates that walk the hierarchy.
#include "engine/core/Transform.h"
