#pragma once
/// World: owns every live game object and runs the component hooks in creation order.
///
/// Design
/// - Objects are owned here in creation order; the hierarchy lives in Transform.
/// - Structural changes made while hooks run are safe: new components are appended and are
///   not updated before their Start; destruction is queued and applied in FlushDestroyed.
/// - Awake/OnEnable run at once when a component is added to an active object. Inside an
///   AwakeBatch (template instantiation) they wait until the whole tree exists, then run
///   in creation order, so hooks see every field and child already set.
/// - Start: a component joins the start queue when it is added and whenever it is activated
///   (the only ways it can become ready to start); the start phase sorts the queue by
///   creation order and starts those ready, dropping the others until their next
///   activation. A frame with nothing new to start costs nothing.
/// - Destruction clears life tokens at once; the lists and the owners drop the dead in one
///   pass (Compact), not one pass per destroyed object: after a scene's objects go, and
///   otherwise once the dead are many (kDeadBeforeCompact, or an eighth of the components).
///   Until then dead objects keep their memory, every search skips them and the frame loops
///   read them as inactive.
/// - FindObjectOfType remembers its answer per type until the structure changes (a component
///   added or destroyed, an object activated or deactivated).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

class InstanceSlotBase;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

  /// Queues destruction at the end of the frame (or after `delay` scaled seconds).
  void Destroy(Object* object, float delay = 0.f);
  void MarkPersistent(GameObject* object);

  // Frame phases, called by the engine.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  /// Applies delayed destroys that are due, then every queued destroy.
  void FlushDestroyed(double scaledTime);
  /// Destroys at once every object whose root is not persistent (scene change).
  void DestroyNonPersistent();
  /// Destroys everything at once (engine shutdown).
  void DestroyAll();

  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  /// First component of type T on an active object, in creation order.
  /// The answer is kept per type until the structure changes (the playtest bot asks for the
  /// screen's components every frame).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    FoundType& slot = FoundSlot(&TypeKey<T>::id, includeInactive);
    if (slot.version == structureVersion_) return static_cast<T*>(slot.found);
    T* found = nullptr;
    for (Component* c : components_)
      if (IsLiveSlot(c) && (includeInactive || c->GetGameObject()->ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) {
          found = t;
          break;
        }
    slot.found = found;
    slot.version = structureVersion_;
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (IsLiveSlot(c) && (includeInactive || c->GetGameObject()->ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

  const std::vector<Transform*>& Roots() const { return roots_; }
  /// Live objects (queued destroys included until the flush).
  size_t ObjectCount() const { return objects_.size() - deadObjects_; }

  /// Defers Awake/OnEnable of components added while it lives to its end.
  class AwakeBatch {
   public:
    explicit AwakeBatch(World& world);
    ~AwakeBatch();
    AwakeBatch(const AwakeBatch&) = delete;
    AwakeBatch& operator=(const AwakeBatch&) = delete;

   private:
    World& world_;
  };

  // Hooks from GameObject and Component.
  void OnComponentAttached(Component* component);
  void OnActivated(GameObject* root);
  void OnDeactivated(GameObject* root);
  void OnComponentEnabledChanged(Component* component);
  /// An object's active-in-hierarchy state changed (cached answers are stale).
  void OnStructureChanged() { ++structureVersion_; }

 private:
  friend class Transform;
  friend class InstanceSlotBase;
  // The static slots holding an instance of this world (InstanceSlot): emptied when it goes.
  void KeepInstanceSlot(InstanceSlotBase* slot);
  void ForgetInstanceSlot(InstanceSlotBase* slot);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void QueueStart(Component* c);
  void TakeLateStarts(size_t at, uint64_t limit);
  /// Creation order, the order Starts run in.
  static bool AttachedBefore(const Component* a, const Component* b);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) const;
  void MarkDestroying(GameObject* root);
  /// Drops the dead from the lists and frees them (at once with `force`, else when many).
  void Compact(bool force = false);
  static constexpr size_t kDeadBeforeCompact = 256;  // dead components that may wait
  // A list slot whose object was not destroyed (dead ones stay in the lists until Compact).
  static bool IsLiveSlot(const Component* c) { return c->token_->object != nullptr; }

  struct DelayedDestroy {
    std::shared_ptr<LifeToken> token;
    double dueTime;
  };
  template <class T>
  struct TypeKey {
    // Its address tells the type. Not const: a linker may fold equal constants into one,
    // never two variables.
    static inline char id = 0;
  };
  struct FoundType {
    const void* key = nullptr;
    bool includeInactive = false;
    uint64_t version = 0;  // structureVersion_ when found; 0: never
    Component* found = nullptr;
  };
  FoundType& FoundSlot(const void* key, bool includeInactive) const;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order
  // Subsets of components_ in the same order: those whose type has an Update or a
  // LateUpdate (the per-frame loops walk only these).
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  // Components that may be ready to start (each at most once: Component::startQueued_), in
  // no particular order; RunStarts works through them in creation order.
  std::vector<Component*> startQueue_;
  std::vector<Component*> starting_;  // RunStarts' working list, kept for its capacity
  size_t lateScanned_ = 0;            // startQueue_ entries RunStarts already passed over
  uint64_t nextAttachOrder_ = 1;
  // Components destroyed on their own (their object stays): owned here until Compact.
  std::vector<std::unique_ptr<Component>> graveyard_;
  size_t deadObjects_ = 0;     // objects destroyed but still in objects_ until Compact
  size_t deadComponents_ = 0;  // their components and the lone ones, still listed
  // OnActivated's and OnDeactivated's working lists, shared by nested calls (World.cpp).
  std::vector<GameObject*> activationObjects_;
  std::vector<Component*> activationComponents_;
  // DestroyNow's working lists (it does not nest: hooks queue destruction, never run it).
  std::vector<GameObject*> subtreeScratch_;
  std::vector<Component*> componentScratch_;
  uint64_t structureVersion_ = 1;
  mutable std::vector<FoundType> found_;
  std::vector<Transform*> roots_;
  std::vector<InstanceSlotBase*> instanceSlots_;
  std::vector<std::shared_ptr<LifeToken>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  // FlushDestroyed's working lists, kept so their capacity survives from frame to frame.
  std::vector<std::shared_ptr<LifeToken>> flushing_;
  std::vector<DelayedDestroy> due_;
  std::vector<Component*> pendingAwake_;
  int awakeBatchDepth_ = 0;
  int destroyDepth_ = 0;
  bool holes_ = false;
};

}  // namespace engine
