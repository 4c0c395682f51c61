/*
 * Keeps each object's cached activity in step with its parents and components, and forwards
 * creation and lookup to the engine's World. SetActive stores the object's own flag,
 * RefreshActiveInHierarchy derives the effective one down the subtree, and World's activation
 * calls follow only if this object's effective state flipped.
 */
#include "engine/core/GameObject.h"

#include <atomic>

#include "engine/Engine.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Relaxed, like the transform clock: it only counts up; each engine's objects are touched by
// one thread.
std::atomic<uint64_t> gActiveLayerChanges{0};

}  // namespace

GameObject::GameObject(World& world, std::string name) : Object(std::move(name)), world_(&world) {}

void GameObject::SetLayer(int layer) {
  // Only a real change on an active object counts; setting the same layer again leaves the counter
  // alone.
  if (layer != layer_ && activeInHierarchy_)
    gActiveLayerChanges.fetch_add(1, std::memory_order_relaxed);
  layer_ = layer;
}

uint64_t GameObject::ActiveLayerChanges() {
  return gActiveLayerChanges.load(std::memory_order_relaxed);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Get().GetWorld().CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(const std::string& name) {
  Engine* e = Engine::Current();
  return e ? e->GetWorld().Find(name) : nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  Engine* e = Engine::Current();
  return e ? e->GetWorld().FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  Engine* e = Engine::Current();
  return e ? e->GetWorld().FindAllWithTag(tag) : std::vector<GameObject*>{};
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->objectActive_ = activeInHierarchy_;
  if (raw->Name().empty()) raw->SetName(Name());
  components_.push_back(std::move(component));
  // Comes last, so the world sees a component that already has its owner, active state and name.
  world_->OnComponentAttached(raw);
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasActive = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  // Under an inactive parent only activeSelf_ changes; the effective state stays false and no
  // activation call is made.
  if (wasActive == activeInHierarchy_) return;
  if (activeInHierarchy_)
    world_->OnActivated(this);
  else
    world_->OnDeactivated(this);
}

void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_->Parent();
  // Reads the parent's cached flag, so parents must be refreshed before their children, as the
  // recursion below does.
  bool parentActive = parent == nullptr || parent->GetGameObject()->ActiveInHierarchy();
  const bool active = activeSelf_ && parentActive;
  if (active != activeInHierarchy_) {
    activeInHierarchy_ = active;
    for (auto& c : components_) c->objectActive_ = active;
    world_->OnStructureChanged();
  }
  for (Transform* child : transform_->Children())
    child->GetGameObject()->RefreshActiveInHierarchy();
}

}  // namespace engine
