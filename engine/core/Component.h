#pragma once
/// Component: a behaviour attached to a game object. The engine calls its hooks:
/// Awake (created, object active), OnEnable/OnDisable, Start (once, before the first
/// Update), Update, LateUpdate, OnDestroy and the trigger hooks of the physics.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/ComponentRole.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

/// Per-frame hooks a component type may override, as bits: the world runs Update and
/// LateUpdate only over components whose type may override them (MakeComponent finds out
/// at compile time; a component made any other way keeps both, so nothing is ever missed).
enum class FrameHook : uint8_t { None = 0, Update = 1, LateUpdate = 2, All = 3 };

class Component : public Object {
 public:
  ~Component() override;

  /// Whether this component is of the engine kind `role` (ComponentRole.h).
  bool HasRole(ComponentRole role) const { return (roles_ & static_cast<uint8_t>(role)) != 0; }

  GameObject* GetGameObject() const { return gameObject_; }
  Transform* GetTransform() const;
  /// Tag of the owning object.
  const std::string& Tag() const;
  bool CompareTag(const std::string& tag) const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and the owning object active in the hierarchy (kept with the component: the
  /// frame loops and the playtest bot ask it of many components every frame).
  bool IsActiveAndEnabled() const { return enabled_ && objectActive_; }

  /// Sibling components on the same object.
  template <class T>
  T* GetComponent() const;

  /// Starts a routine hosted by this component; runs it at once to its first wait.
  /// Refused (logged, returns an empty handle) when the object is not active.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineHandle handle);
  /// Stops every routine of this component started under `name`.
  void StopRoutine(const std::string& name);
  void StopAllRoutines();

  // Hooks, called by the engine only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  /// Type name used by content files and debug dumps: engine types override it; other types
  /// answer the name the content registry gave them, or "Component" when unregistered.
  virtual const char* TypeName() const;

  /// Names a component's dynamic type (nullptr when unknown); the content registry installs
  /// it so registered types need not override TypeName.
  using TypeNameLookup = const char* (*)(const Component& component);
  static void SetTypeNameLookup(TypeNameLookup lookup);

 protected:
  Component();
  /// Declares an engine kind; called by the constructors of the kinds in ComponentRole.
  void AddRole(ComponentRole role) { roles_ |= static_cast<uint8_t>(role); }

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet
  bool objectActive_ = false;   // its object's ActiveInHierarchy (false while unattached)
  bool startQueued_ = false;    // in the world's start queue
  uint64_t attachOrder_ = 0;    // creation order in the world (1, 2, ...)
  uint8_t frameHooks_ = static_cast<uint8_t>(FrameHook::All);  // FrameHook bits
  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);
  uint8_t roles_ = 0;  // ComponentRole bits
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

/// The FrameHook bits of type T: a hook counts unless T's is Component's own (an override
/// that cannot be seen from here, such as a private one, counts too).
template <class T>
constexpr uint8_t FrameHooksOf() {
  uint8_t hooks = 0;
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
      hooks |= static_cast<uint8_t>(FrameHook::Update);
  } else {
    hooks |= static_cast<uint8_t>(FrameHook::Update);
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
      hooks |= static_cast<uint8_t>(FrameHook::LateUpdate);
  } else {
    hooks |= static_cast<uint8_t>(FrameHook::LateUpdate);
  }
  return hooks;
}

/// A new component of type T that knows which per-frame hooks its type has; AddComponent
/// and the content registry make components this way.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  c->frameHooks_ = FrameHooksOf<T>();
  return c;
}

template <class T>
bool HasRoleOf(const Component* c) {
  return c->HasRole(T::kRole);
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
}  // namespace engine
