#pragma once
/// ClaimPersistentInstance: the service wrappers' creation rule. The first wrapper becomes the
/// one live instance and survives scene loads; a later one destroys its own object.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace stackrunner {

/// Makes `self` the live `instance` (kept across scene loads), or destroys self's object when
/// another instance is live. Returns true when `self` is the instance.
template <class T>
bool ClaimPersistentInstance(engine::Ref<T>& instance, T* self) {
  T* live = instance.Get();
  if (live != nullptr && live != self) {
    engine::Object::Destroy(self->GetGameObject());
    return false;
  }
  instance = self;
  engine::Object::DontDestroyOnLoad(self);
  return true;
}

}  // namespace stackrunner
