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

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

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
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (c != nullptr && (includeInactive || c->GetGameObject()->ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c != nullptr && (includeInactive || c->GetGameObject()->ActiveInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

  const std::vector<Transform*>& Roots() const { return roots_; }
  /// Live objects (queued destroys included until the flush).
  size_t ObjectCount() const { return objects_.size(); }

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

 private:
  friend class Transform;
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) const;
  void Compact();

  struct DelayedDestroy {
    std::shared_ptr<LifeToken> token;
    double dueTime;
  };

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; nullptr holes until Compact
  // Subsets of components_ in the same order, with the same holes: those not started yet,
  // and those whose type has an Update or a LateUpdate (the per-frame loops walk only these).
  std::vector<Component*> unstarted_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Transform*> roots_;
  std::vector<std::shared_ptr<LifeToken>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  // FlushDestroyed's working lists, kept so their capacity survives from frame to frame.
  std::vector<std::shared_ptr<LifeToken>> flushing_;
  std::vector<DelayedDestroy> due_;
  std::vector<Component*> pendingAwake_;
  int awakeBatchDepth_ = 0;
  bool holes_ = false;
};

}  // namespace engine
