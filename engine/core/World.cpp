#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/core/InstanceSlot.h"

namespace engine {

World::World() = default;

World::~World() {
  DestroyAll();
  // Destroy hooks above still read the instances; then no static slot keeps one of them.
  for (InstanceSlotBase* slot : std::vector<InstanceSlotBase*>(instanceSlots_)) slot->Empty();
  instanceSlots_.clear();
}

void World::KeepInstanceSlot(InstanceSlotBase* slot) {
  instanceSlots_.push_back(slot);
}

void World::ForgetInstanceSlot(InstanceSlotBase* slot) {
  std::erase(instanceSlots_, slot);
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
  t->attachOrder_ = nextAttachOrder_++;
  t->objectActive_ = raw->ActiveInHierarchy();
  t->frameHooks_ = static_cast<uint8_t>(FrameHook::None);
  t->awoken_ = true;
  t->started_ = true;
  t->enabledCalled_ = true;
  roots_.push_back(t);
  ++structureVersion_;
  if (parent != nullptr) t->SetParent(parent, false);
  return raw;
}

void World::OnComponentAttached(Component* c) {
  components_.push_back(c);
  c->attachOrder_ = nextAttachOrder_++;
  ++structureVersion_;
  if (!c->started_) QueueStart(c);
  if (c->frameHooks_ & static_cast<uint8_t>(FrameHook::Update)) updaters_.push_back(c);
  if (c->frameHooks_ & static_cast<uint8_t>(FrameHook::LateUpdate)) lateUpdaters_.push_back(c);
  if (!c->GetGameObject()->ActiveInHierarchy()) return;
  if (awakeBatchDepth_ > 0)
    pendingAwake_.push_back(c);
  else
    ActivateComponent(c);
}

void World::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void World::ActivateComponent(Component* c) {
  // Every way to become ready to start (awoken, enabled, active) passes here.
  QueueStart(c);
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

// Activation and deactivation hooks may activate or deactivate other objects, so these
// nest: each call works on its own stretch at the end of the shared working lists and gives
// it back on return (index loops, as a nested call may grow the lists). The components stay
// allocated until the flush ends, so a stretch holds plain pointers, and one destroyed
// meanwhile is skipped by its token.
void World::OnActivated(GameObject* root) {
  const size_t objectsFrom = activationObjects_.size();
  const size_t from = activationComponents_.size();
  CollectSubtree(root, activationObjects_);
  for (size_t k = objectsFrom; k < activationObjects_.size(); ++k)
    if (activationObjects_[k]->ActiveInHierarchy())
      for (auto& c : activationObjects_[k]->components_) activationComponents_.push_back(c.get());
  activationObjects_.resize(objectsFrom);
  if (awakeBatchDepth_ > 0) {
    pendingAwake_.insert(pendingAwake_.end(), activationComponents_.begin() + from,
                         activationComponents_.end());
    activationComponents_.resize(from);
    return;
  }
  const size_t to = activationComponents_.size();
  for (size_t k = from; k < to; ++k)
    if (Component* c = activationComponents_[k]; IsLiveSlot(c)) ActivateComponent(c);
  activationComponents_.resize(from);
}

void World::OnDeactivated(GameObject* root) {
  const size_t objectsFrom = activationObjects_.size();
  const size_t from = activationComponents_.size();
  CollectSubtree(root, activationObjects_);
  for (size_t k = objectsFrom; k < activationObjects_.size(); ++k)
    for (auto& c : activationObjects_[k]->components_) activationComponents_.push_back(c.get());
  activationObjects_.resize(objectsFrom);
  const size_t to = activationComponents_.size();
  for (size_t k = from; k < to; ++k)
    if (Component* c = activationComponents_[k]; IsLiveSlot(c)) DeactivateComponent(c);
  activationComponents_.resize(from);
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
  if (startQueue_.empty()) return;
  // Components attached from here on (by a Start) start next frame.
  const uint64_t limit = nextAttachOrder_;
  starting_.swap(startQueue_);
  lateScanned_ = 0;
  if (!std::is_sorted(starting_.begin(), starting_.end(), AttachedBefore))
    std::sort(starting_.begin(), starting_.end(), AttachedBefore);
  for (size_t i = 0; i < starting_.size(); ++i) {
    Component* c = starting_[i];
    c->startQueued_ = false;
    // Not ready (inactive, disabled, not awoken): it is queued again when it is activated.
    if (c->started_ || !c->awoken_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
    if (startQueue_.size() > lateScanned_) TakeLateStarts(i, limit);
  }
  starting_.clear();
}

// A Start queued components (it activated or enabled some, or added some). Those after the
// one at `at` in creation order that existed before the phase start in this pass, as a walk
// over the components in creation order would meet them; the rest wait for the next frame.
// Entries looked at before stay where they were: the pass only moves on, so what was behind
// it (or added during the phase) still is.
void World::TakeLateStarts(size_t at, uint64_t limit) {
  const uint64_t reached = starting_[at]->attachOrder_;
  const size_t before = starting_.size();
  size_t kept = lateScanned_;
  for (size_t k = lateScanned_; k < startQueue_.size(); ++k) {
    Component* c = startQueue_[k];
    if (c->attachOrder_ > reached && c->attachOrder_ < limit)
      starting_.push_back(c);
    else
      startQueue_[kept++] = c;
  }
  startQueue_.resize(kept);
  lateScanned_ = kept;
  if (starting_.size() == before) return;
  std::sort(starting_.begin() + static_cast<std::ptrdiff_t>(at) + 1, starting_.end(),
            AttachedBefore);
}

bool World::AttachedBefore(const Component* a, const Component* b) {
  return a->attachOrder_ < b->attachOrder_;
}

void World::RunUpdates() {
  // Index loop over the count at the start: components added meanwhile wait for their Start.
  size_t count = updaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updaters_[i];
    if (c->started_ && c->IsActiveAndEnabled()) c->Update();
  }
}

void World::RunLateUpdates() {
  size_t count = lateUpdaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = lateUpdaters_[i];
    if (c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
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
  if (auto* go = dynamic_cast<GameObject*>(object)) MarkDestroying(go);
  destroyQueue_.push_back(object->Token());
}

void World::MarkDestroying(GameObject* root) {
  root->destroying_ = true;
  for (auto& c : root->components_) c->destroying_ = true;
  for (Transform* child : root->GetTransform()->Children()) MarkDestroying(child->GetGameObject());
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
  c->objectActive_ = false;  // the frame loops pass over its slots until Compact
  ++deadComponents_;
  ++structureVersion_;
  holes_ = true;
  // Its list slots go in Compact; until then the graveyard keeps it allocated.
  auto it = std::find_if(go->components_.begin(), go->components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it == go->components_.end()) return;
  graveyard_.push_back(std::move(*it));
  go->components_.erase(it);
}

void World::DestroyNow(GameObject* object) {
  // Hooks queue destruction and never run it, so this does not nest; should it, the nested
  // call works on lists of its own.
  std::vector<GameObject*> ownSubtree;
  std::vector<Component*> ownComps;
  const bool outer = destroyDepth_++ == 0;
  std::vector<GameObject*>& subtree = outer ? subtreeScratch_ : ownSubtree;
  std::vector<Component*>& comps = outer ? componentScratch_ : ownComps;
  subtree.clear();
  comps.clear();
  CollectSubtree(object, subtree);
  for (GameObject* g : subtree) {
    g->destroying_ = true;
    for (auto& c : g->components_) {
      c->destroying_ = true;
      comps.push_back(c.get());
    }
  }
  // Disable hooks first (the whole subtree), then destroy hooks, parents before children.
  // The hooks may add components or children to the dying tree, or move other objects into
  // it: those get their hooks in another round and go with it. A round ends with nothing
  // attached and no transform re-parented or moved, the usual case, without a second walk.
  size_t hooked = 0;
  while (hooked < comps.size()) {
    const size_t end = comps.size();
    const uint64_t attachedBefore = nextAttachOrder_;
    const uint64_t clockBefore = Transform::TransformClock();
    for (size_t k = hooked; k < end; ++k) DeactivateComponent(comps[k]);
    for (size_t k = hooked; k < end; ++k)
      if (comps[k]->awoken_ && !comps[k]->HasRole(ComponentRole::Transform)) comps[k]->OnDestroy();
    hooked = end;
    if (nextAttachOrder_ == attachedBefore && Transform::TransformClock() == clockBefore) break;
    // A walk of the tree as it is now, on a stretch of the shared working list.
    const size_t from = activationObjects_.size();
    CollectSubtree(object, activationObjects_);
    for (size_t k = from; k < activationObjects_.size(); ++k) {
      GameObject* g = activationObjects_[k];
      if (!g->destroying_ || g->transform_->attachOrder_ >= attachedBefore) subtree.push_back(g);
      g->destroying_ = true;
      for (auto& c : g->components_)
        if (!c->destroying_ || c->attachOrder_ >= attachedBefore) {
          c->destroying_ = true;
          comps.push_back(c.get());
        }
    }
    activationObjects_.resize(from);
  }
  // Detach the subtree root from its parent (or from the roots).
  Transform* t = object->GetTransform();
  std::erase(t->Siblings(), t);
  t->SetParentPointer(nullptr);
  t->Touch();
  // Clear the tokens: from here on every Ref to the subtree reads as not live. The cleared
  // tokens mark which list slots and owners Compact drops, in one pass for many destroys.
  for (Component* c : comps) {
    c->token_->object = nullptr;
    c->objectActive_ = false;  // the frame loops pass over its slots until Compact
  }
  for (GameObject* g : subtree) g->token_->object = nullptr;
  // A hook that moved one of the dying out of the tree (to the roots or under a live object)
  // did not save it: it leaves the list it joined, so no live list holds the dead.
  for (GameObject* g : subtree) {
    Transform* gt = g->transform_;
    if (g == object ||
        (gt->parent_ != nullptr && gt->parent_->GetGameObject()->token_->object == nullptr))
      continue;
    std::erase(gt->Siblings(), gt);
    gt->SetParentPointer(nullptr);
  }
  deadObjects_ += subtree.size();
  deadComponents_ += comps.size();
  ++structureVersion_;
  holes_ = true;
  subtree.clear();
  comps.clear();
  --destroyDepth_;
}

void World::Compact(bool force) {
  if (!holes_) return;
  // Dead slots cost nothing where they wait (the searches skip them by their tokens, the
  // frame loops by their cleared active flag), and a pass over every list whenever one
  // object goes would cost more than the rest of the frame that destroyed it: a few wait.
  if (!force && deadComponents_ < std::max(kDeadBeforeCompact, components_.size() / 8)) return;
  const auto dead = [](const Component* c) { return !IsLiveSlot(c); };
  for (std::vector<Component*>* list : {&components_, &startQueue_, &updaters_, &lateUpdaters_})
    std::erase_if(*list, dead);
  // Then free them: the objects (with their components) and the lone components.
  std::erase_if(objects_,
                [](const std::unique_ptr<GameObject>& p) { return p->token_->object == nullptr; });
  graveyard_.clear();
  deadObjects_ = 0;
  deadComponents_ = 0;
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
  Compact(true);  // a scene goes: free it now
}

void World::DestroyAll() {
  for (auto& root : std::vector<Transform*>(roots_)) root->GetGameObject()->persistent_ = false;
  DestroyNonPersistent();
  destroyQueue_.clear();
  delayedDestroys_.clear();
}

// The searches skip objects destroyed earlier in a flush that is still running (a destroy
// hook may search), as they are gone for every Ref already.
GameObject* World::Find(const std::string& name) const {
  for (const auto& go : objects_)
    if (go->ActiveInHierarchy() && go->token_->object != nullptr && go->Name() == name)
      return go.get();
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (const auto& go : objects_)
    if (go->ActiveInHierarchy() && go->token_->object != nullptr && go->Tag() == tag)
      return go.get();
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_)
    if (go->ActiveInHierarchy() && go->token_->object != nullptr && go->Tag() == tag)
      out.push_back(go.get());
  return out;
}

World::FoundType& World::FoundSlot(const void* key, bool includeInactive) const {
  for (FoundType& f : found_)
    if (f.key == key && f.includeInactive == includeInactive) return f;
  found_.push_back(FoundType{key, includeInactive, 0, nullptr});
  return found_.back();
}

}  // namespace engine
