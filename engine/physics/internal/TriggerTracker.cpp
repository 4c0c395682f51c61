#include "engine/physics/internal/TriggerTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

void TriggerTracker::BeginStep() {
  current_.clear();
}

void TriggerTracker::AddOverlap(Collider& lo, Collider& hi, GameObject* loBody,
                                GameObject* hiBody) {
  Pair p;
  p.loId = lo.InstanceId();
  p.hiId = hi.InstanceId();
  p.lo = Ref<Collider>(&lo);
  p.hi = Ref<Collider>(&hi);
  if (loBody != nullptr) p.loBody = Ref<GameObject>(loBody);
  if (hiBody != nullptr) p.hiBody = Ref<GameObject>(hiBody);
  current_.push_back(std::move(p));
}

void TriggerTracker::DispatchStep() {
  std::sort(current_.begin(), current_.end());
  events_.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < touching_.size() || j < current_.size()) {
    if (j == current_.size() || (i < touching_.size() && touching_[i] < current_[j])) {
      events_.push_back({Kind::Exit, touching_[i++]});
    } else if (i == touching_.size() || current_[j] < touching_[i]) {
      events_.push_back({Kind::Enter, current_[j++]});
    } else {
      current_[j].heard = touching_[i].heard;
      events_.push_back({Kind::Stay, current_[j]});
      ++i;
      ++j;
    }
  }
  touching_.swap(current_);
  // Handlers may disable colliders, which edits touching_ (never events_) while this runs.
  for (Kind kind : {Kind::Enter, Kind::Stay, Kind::Exit})
    for (const Event& e : events_) {
      if (e.kind != kind) continue;
      if (kind != Kind::Enter) {
        Deliver(kind, e.pair, kBothSides);
        continue;
      }
      // Each side is marked as told before it is told, so that a pair ended by a handler
      // half way sends its exit only to the side that heard the enter. The pair is looked up
      // afresh for each side: a handler may have ended it (and moved the others).
      for (uint8_t side : {kLoSide, kHiSide}) {
        Pair* live = FindTouching(e.pair.loId, e.pair.hiId);
        if (live == nullptr) break;
        live->heard |= side;
        Deliver(kind, e.pair, side);
      }
    }
  events_.clear();  // drop the references
  current_.clear();
}

TriggerTracker::Pair* TriggerTracker::FindTouching(uint64_t loId, uint64_t hiId) {
  Pair key;
  key.loId = loId;
  key.hiId = hiId;
  auto it = std::lower_bound(touching_.begin(), touching_.end(), key);
  return it != touching_.end() && it->SameAs(key) ? &*it : nullptr;
}

void TriggerTracker::RemoveCollider(const Collider& collider) {
  const uint64_t id = collider.InstanceId();
  std::vector<Pair> ended;
  std::erase_if(touching_, [&](const Pair& p) {
    if (p.loId != id && p.hiId != id) return false;
    if (p.heard != 0) ended.push_back(p);
    return true;
  });
  for (const Pair& p : ended) Deliver(Kind::Exit, p, p.heard);
}

void TriggerTracker::Deliver(Kind kind, const Pair& pair, uint8_t sides) {
  if (sides & kLoSide) {
    DeliverToObject(kind, Ref<GameObject>(pair.lo ? pair.lo->GetGameObject() : nullptr), pair.lo,
                    pair.hi);
    DeliverToObject(kind, pair.loBody, pair.lo, pair.hi);
  }
  if (sides & kHiSide) {
    DeliverToObject(kind, Ref<GameObject>(pair.hi ? pair.hi->GetGameObject() : nullptr), pair.hi,
                    pair.lo);
    DeliverToObject(kind, pair.hiBody, pair.hi, pair.lo);
  }
}

void TriggerTracker::DeliverToObject(Kind kind, const Ref<GameObject>& receiver,
                                     const Ref<Collider>& self, const Ref<Collider>& other) {
  // Checked before every call: a handler may destroy, deactivate or disable either side.
  auto stillDue = [&] {
    GameObject* go = receiver.Get();
    if (go == nullptr || !self || !other) return false;
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return false;
    // An enter or stay is void once either collider has left the world (its exit went out).
    return kind == Kind::Exit || (self->IsRegistered() && other->IsRegistered());
  };
  if (!stillDue()) return;
  // Components added by a handler do not get this event.
  const size_t count = receiver->Components().size();
  for (size_t i = 0; i < count; ++i) {
    if (!stillDue()) return;
    const auto& components = receiver->Components();
    if (i >= components.size()) return;
    Component* c = components[i].get();
    Collider& o = *other.Get();
    switch (kind) {
      case Kind::Enter:
        c->OnTriggerEnter(o);
        break;
      case Kind::Stay:
        c->OnTriggerStay(o);
        break;
      case Kind::Exit:
        c->OnTriggerExit(o);
        break;
    }
  }
}

}  // namespace engine
