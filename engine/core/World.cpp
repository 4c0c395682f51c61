#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"

namespace engine {

World::World() = default;

World::~World() {
  DestroyAll();
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  auto transform = std::make_unique<Transform>();
  Transform* t = transform.get();
  raw->transform_ = t;
  t->gameObject_ = raw;
  t->SetName(raw->Name());
  raw->components_.push_back(std::move(transform));
  components_.push_back(t);
  t->frameHooks_ = static_cast<uint8_t>(FrameHook::None);
  t->awoken_ = true;
  t->started_ = true;
  t->enabledCalled_ = true;
  roots_.push_back(t);
  if (parent != nullptr) t->SetParent(parent, false);
  return raw;
}

void World::OnComponentAttached(Component* c) {
  components_.push_back(c);
  if (!c->started_) unstarted_.push_back(c);
  if (c->frameHooks_ & static_cast<uint8_t>(FrameHook::Update)) updaters_.push_back(c);
  if (c->frameHooks_ & static_cast<uint8_t>(FrameHook::LateUpdate)) lateUpdaters_.push_back(c);
  if (!c->GetGameObject()->ActiveInHierarchy()) return;
  if (awakeBatchDepth_ > 0)
    pendingAwake_.push_back(c);
  else
    ActivateComponent(c);
}

void World::ActivateComponent(Component* c) {
  if (c->IsDestroying() || !c->GetGameObject()->ActiveInHierarchy()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have deactivated or destroyed the object.
    if (c->IsDestroying() || !c->GetGameObject()->ActiveInHierarchy()) return;
  }
  if (c->enabled_ && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void World::DeactivateComponent(Component* c) {
  if (Engine* e = Engine::Current()) {
    e->Routines().StopAll(*c);
    e->NotifyComponentDeactivated(*c);
  }
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

void World::CollectSubtree(GameObject* root, std::vector<GameObject*>& out) const {
  out.push_back(root);
  for (Transform* child : root->GetTransform()->Children())
    CollectSubtree(child->GetGameObject(), out);
}

void World::OnActivated(GameObject* root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  std::vector<Component*> list;
  for (GameObject* go : subtree)
    if (go->ActiveInHierarchy())
      for (auto& c : go->components_) list.push_back(c.get());
  if (awakeBatchDepth_ > 0) {
    pendingAwake_.insert(pendingAwake_.end(), list.begin(), list.end());
    return;
  }
  std::vector<Ref<Component>> refs(list.begin(), list.end());
  for (auto& r : refs)
    if (Component* c = r.Get()) ActivateComponent(c);
}

void World::OnDeactivated(GameObject* root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  std::vector<Ref<Component>> refs;
  for (GameObject* go : subtree)
    for (auto& c : go->components_) refs.emplace_back(c.get());
  for (auto& r : refs)
    if (Component* c = r.Get()) DeactivateComponent(c);
}

void World::OnComponentEnabledChanged(Component* c) {
  if (!c->GetGameObject()->ActiveInHierarchy()) return;
  if (c->enabled_) {
    if (awakeBatchDepth_ > 0 && !c->awoken_) return;  // the batch will enable it
    ActivateComponent(c);
  } else if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

World::AwakeBatch::AwakeBatch(World& world) : world_(world) {
  ++world_.awakeBatchDepth_;
}

World::AwakeBatch::~AwakeBatch() {
  if (--world_.awakeBatchDepth_ > 0) return;
  std::vector<Ref<Component>> refs(world_.pendingAwake_.begin(), world_.pendingAwake_.end());
  world_.pendingAwake_.clear();
  for (auto& r : refs)
    if (Component* c = r.Get()) world_.ActivateComponent(c);
}

void World::RunStarts() {
  // Index loop: Start may create components, which are appended and started next frame.
  // Components that cannot start yet (inactive, disabled) stay listed for a later frame.
  size_t count = unstarted_.size();
  bool startedAny = false;
  for (size_t i = 0; i < count; ++i) {
    Component* c = unstarted_[i];
    if (c == nullptr || c->started_ || !c->awoken_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    startedAny = true;
    c->Start();
  }
  if (startedAny)
    std::erase_if(unstarted_, [](const Component* c) { return c != nullptr && c->started_; });
}

void World::RunUpdates() {
  size_t count = updaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updaters_[i];
    if (c != nullptr && c->started_ && c->IsActiveAndEnabled()) c->Update();
  }
}

void World::RunLateUpdates() {
  size_t count = lateUpdaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = lateUpdaters_[i];
    if (c != nullptr && c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
  }
}

void World::Destroy(Object* object, float delay) {
  if (object == nullptr || object->destroying_) return;
  if (dynamic_cast<Transform*>(object) != nullptr) {
    assert(false && "Destroy the game object, not its Transform");
    return;
  }
  if (delay > 0.f) {
    double now = Engine::Current() ? Engine::Current()->GetTime().time : 0.0;
    delayedDestroys_.push_back({object->Token(), now + delay});
    return;
  }
  object->destroying_ = true;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree) {
      g->destroying_ = true;
      for (auto& c : g->components_) c->destroying_ = true;
    }
  }
  destroyQueue_.push_back(object->Token());
}

void World::MarkPersistent(GameObject* object) {
  object->GetTransform()->Root()->GetGameObject()->persistent_ = true;
}

void World::FlushDestroyed(double scaledTime) {
  if (!delayedDestroys_.empty()) {
    due_.clear();
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
      if (d.token->object == nullptr) return true;
      if (d.dueTime > scaledTime + 1e-6) return false;
      due_.push_back(d);
      return true;
    });
    for (auto& d : due_)
      if (d.token->object) Destroy(d.token->object, 0.f);
    due_.clear();
  }
  // OnDestroy hooks may destroy more; loop until the queue stays empty. The two lists swap,
  // so both keep their capacity.
  while (!destroyQueue_.empty()) {
    flushing_.swap(destroyQueue_);
    for (auto& token : flushing_) {
      Object* o = token->object;
      if (o == nullptr) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
    flushing_.clear();
  }
  Compact();
}

void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->GetGameObject();
  DeactivateComponent(c);
  if (c->awoken_) c->OnDestroy();
  c->token_->object = nullptr;
  for (std::vector<Component*>* list : {&components_, &unstarted_, &updaters_, &lateUpdaters_})
    for (auto& slot : *list)
      if (slot == c) slot = nullptr;
  holes_ = true;
  std::erase_if(go->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void World::DestroyNow(GameObject* object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* g : subtree) {
    g->destroying_ = true;
    for (auto& c : g->components_) c->destroying_ = true;
  }
  // Disable hooks first (the whole subtree), then destroy hooks, parents before children.
  std::vector<Component*> comps;
  for (GameObject* g : subtree)
    for (auto& c : g->components_) comps.push_back(c.get());
  for (Component* c : comps) DeactivateComponent(c);
  for (Component* c : comps)
    if (c->awoken_ && !c->HasRole(ComponentRole::Transform)) c->OnDestroy();
  // Detach the subtree root from its parent (or from the roots).
  Transform* t = object->GetTransform();
  std::erase(t->Siblings(), t);
  t->parent_ = nullptr;
  t->Touch();
  // Clear the tokens first: from here on every Ref to the subtree reads as not live, and the
  // cleared tokens mark which slots and owners to drop in one pass each.
  for (Component* c : comps) c->token_->object = nullptr;
  for (GameObject* g : subtree) g->token_->object = nullptr;
  for (std::vector<Component*>* list : {&components_, &unstarted_, &updaters_, &lateUpdaters_})
    for (auto& slot : *list)
      if (slot != nullptr && slot->token_->object == nullptr) slot = nullptr;
  holes_ = true;
  std::erase_if(objects_,
                [](const std::unique_ptr<GameObject>& p) { return p->token_->object == nullptr; });
}

void World::Compact() {
  if (!holes_) return;
  for (std::vector<Component*>* list : {&components_, &unstarted_, &updaters_, &lateUpdaters_})
    std::erase(*list, nullptr);
  holes_ = false;
}

void World::DestroyNonPersistent() {
  std::vector<Ref<GameObject>> doomed;
  for (Transform* root : roots_)
    if (!root->GetGameObject()->persistent_) doomed.emplace_back(root->GetGameObject());
  // Mark every doomed root first, so hooks run while the scene goes away (trigger exits,
  // disable hooks) see the whole scene as being destroyed, not only the roots before them.
  for (auto& r : doomed)
    if (GameObject* go = r.Get()) Destroy(go);
  for (auto& r : doomed)
    if (GameObject* go = r.Get()) DestroyNow(go);
  std::erase_if(destroyQueue_, [](const std::shared_ptr<LifeToken>& t) { return !t->object; });
  Compact();
}

void World::DestroyAll() {
  for (auto& root : std::vector<Transform*>(roots_)) root->GetGameObject()->persistent_ = false;
  DestroyNonPersistent();
  destroyQueue_.clear();
  delayedDestroys_.clear();
}

GameObject* World::Find(const std::string& name) const {
  for (const auto& go : objects_)
    if (go->ActiveInHierarchy() && go->Name() == name) return go.get();
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (const auto& go : objects_)
    if (go->ActiveInHierarchy() && go->Tag() == tag) return go.get();
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (go->ActiveInHierarchy() && go->Tag() == tag) out.push_back(go.get());
  return out;
}

}  // namespace engine
