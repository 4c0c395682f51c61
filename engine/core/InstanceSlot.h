#pragma once
/// InstanceSlot<T>: where a component type keeps its one live instance, the only way this code
/// writes a single-instance component. The type holds it as a public static member,
///   static inline engine::InstanceSlot<T> instance;
/// and claims it in its creation hook with one of the rules below. Everyone else reads it:
///   if (T::instance.IsLive()) T::instance->Do();
///
/// Claim rules (each returns true when `self` is then the instance):
/// - Claim(self): the first live one stays; a later one destroys its whole object (at the end
///   of the frame).
/// - ClaimPersistent(self): Claim, and the instance's object survives scene loads.
/// - ClaimIfFree(self): self becomes the instance when none is live; a later one is left
///   alone (it lives on, unused).
/// - Take(self): self becomes the instance, replacing a live one.
/// FindOrCreate() answers the instance, else the first live T of the current engine's world
/// (which becomes the instance), else a new root object named T::kTypeName with a T on it.
///
/// Lifetime: the world that owns the instance empties the slot when the world is destroyed,
/// so no static reference outlives its engine and a later engine starts with none. The
/// reference also reads as not live once the instance is destroyed (a scene change).

#include <cassert>
#include <mutex>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

/// The part the world knows of: which world owns the instance, and how to empty the slot.
class InstanceSlotBase {
 public:
  InstanceSlotBase() = default;
  InstanceSlotBase(const InstanceSlotBase&) = delete;
  InstanceSlotBase& operator=(const InstanceSlotBase&) = delete;
  virtual ~InstanceSlotBase() { Disown(); }

 protected:
  /// `world` empties this slot when it is destroyed (and no other world does).
  void OwnedBy(World& world) {
    if (owner_ == &world) return;
    Disown();
    owner_ = &world;
    world.KeepInstanceSlot(this);
  }
  void Disown() {
    if (owner_ != nullptr) owner_->ForgetInstanceSlot(this);
    owner_ = nullptr;
  }

 private:
  friend class World;
  /// Called by the owning world as it goes: drop the reference without touching the world.
  void Empty() {
    owner_ = nullptr;
    Drop();
  }
  virtual void Drop() = 0;

  World* owner_ = nullptr;
};

template <class T>
class InstanceSlot final : public InstanceSlotBase {
 public:
  /// The instance, or nullptr when none is live.
  T* Get() const { return ref_.Get(); }
  bool IsLive() const { return ref_.IsLive(); }
  explicit operator bool() const { return IsLive(); }
  bool operator==(const T* other) const { return Get() == other; }
  /// The instance; check IsLive() first.
  T* operator->() const { return ref_.operator->(); }
  /// Forgets the instance (a test making a second one on purpose).
  void Reset() {
    ref_.Reset();
    Disown();
  }

  bool Claim(T* self) {
    T* live = Get();
    if (live != nullptr && live != self) {
      Object::Destroy(self->GetGameObject());
      return false;
    }
    Take(self);
    return true;
  }
  bool ClaimPersistent(T* self) {
    if (!Claim(self)) return false;
    Object::DontDestroyOnLoad(self->GetGameObject());
    return true;
  }
  bool ClaimIfFree(T* self) {
    if (!IsLive()) Take(self);
    return Get() == self;
  }
  void Take(T* self) {
    ref_ = self;
    OwnedBy(self->GetGameObject()->GetWorld());
  }

  /// See above. Needs a current engine.
  T* FindOrCreate() {
    // Lookups may come from anywhere; the game's only lock, held while it creates.
    static std::recursive_mutex lock;
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (T* live = Get()) return live;
    Engine* engine = Engine::Current();
    assert(engine != nullptr && "InstanceSlot::FindOrCreate needs a live engine::Engine");
    for (T* found : engine->GetWorld().template FindObjectsOfType<T>()) {
      if (found->IsDestroying()) continue;
      Take(found);
      return found;
    }
    GameObject* host = GameObject::Create(T::kTypeName);
    // AddComponent runs the creation hook at once, except inside a template's awake batch;
    // taking the new component here covers both.
    T* created = host->AddComponent<T>();
    Take(created);
    return created;
  }

 private:
  void Drop() override { ref_.Reset(); }

  Ref<T> ref_;
};

}  // namespace engine
