#pragma once
/// SingletonComponent<T>: the one live component of type T, found or created on first use.
///
/// Instance lookup, under a static lock (the only lock of the game):
/// 1. the remembered instance, while it is live;
/// 2. else the first component of type T on an active object of the world (in creation
///    order, skipping ones already being destroyed), which becomes the instance;
/// 3. else a new root object named T::kTypeName with a T added to it.
/// Creation hook (Awake): when another live instance exists, the new component destroys its
/// whole object (at the end of the frame); otherwise it becomes the instance.
/// A type T derives from SingletonComponent<T> and defines
///   static constexpr const char* kTypeName = "T";
/// If T overrides Awake it calls SingletonComponent<T>::Awake() first and stops when
/// IsDestroying() is then true.
/// The instance does not survive scene loads unless T marks itself so.

#include <cassert>
#include <mutex>

#include "engine/Engine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace stackrunner {

template <class T>
class SingletonComponent : public engine::Component {
 public:
  /// The live instance, found or created (see above). Needs a current engine.
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (T* live = instance_.Get()) return live;
    engine::Engine* engine = engine::Engine::Current();
    assert(engine != nullptr && "SingletonComponent::Instance needs a live engine::Engine");
    for (T* found : engine->GetWorld().template FindObjectsOfType<T>()) {
      if (found->IsDestroying()) continue;
      instance_ = found;
      return found;
    }
    engine::GameObject* host = engine::GameObject::Create(T::kTypeName);
    // AddComponent runs the creation hook at once, except inside a template's awake batch;
    // taking the new component here covers both.
    T* created = host->AddComponent<T>();
    instance_ = created;
    return created;
  }

  /// True when an instance is live, without finding or creating one.
  static bool HasInstance() { return instance_.IsLive(); }

  const char* TypeName() const override { return T::kTypeName; }

 protected:
  SingletonComponent() = default;

  /// Creation hook: a second live component of T removes its own object.
  void Awake() override {
    T* self = static_cast<T*>(this);
    T* live = instance_.Get();
    if (live != nullptr && live != self) {
      engine::Object::Destroy(GetGameObject());
      return;
    }
    instance_ = self;
  }

 private:
  /// Created once, when the type is first used.
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }

  static inline engine::Ref<T> instance_;
};

}  // namespace stackrunner
