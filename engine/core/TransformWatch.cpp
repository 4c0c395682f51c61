/*
 * Counts marks along each marked transform's ancestor chain, so a change to it or any ancestor
 * lists the changed transform once until TakeChanged empties the list.
 */
#include "engine/core/TransformWatch.h"

#include <cassert>

#include "engine/core/Transform.h"

namespace engine {

TransformWatch::~TransformWatch() {
  for (Transform* t : changed_) {
    t->listed_ = false;
    t->watch_ = nullptr;
  }
}

// Marks add up, so each Watch needs its own Unwatch.
void TransformWatch::Watch(Transform& t) {
  ++t.ownMarks_;
  for (Transform* up = &t; up != nullptr; up = up->parent_) {
    ++up->watchedBelow_;
    up->watch_ = this;
  }
}

void TransformWatch::Unwatch(Transform& t) {
  assert(t.ownMarks_ > 0 && "Unwatch without a mark");
  --t.ownMarks_;
  for (Transform* up = &t; up != nullptr; up = up->parent_) {
    --up->watchedBelow_;
    // A listed transform keeps the pointer until it leaves the list.
    if (up->watchedBelow_ == 0 && !up->listed_) up->watch_ = nullptr;
  }
}

void TransformWatch::TakeChanged(std::vector<Transform*>& out) {
  // Whatever `out` held is discarded. Clearing listed_ lets the next change list the transform
  // again, but its destructor no longer removes it from `out`.
  out.swap(changed_);
  changed_.clear();
  for (Transform* t : out) {
    t->listed_ = false;
    if (t->watchedBelow_ == 0) t->watch_ = nullptr;
  }
}

uint32_t TransformWatch::WatchedBelow(const Transform& t) {
  return t.watchedBelow_;
}

uint32_t TransformWatch::OwnMarks(const Transform& t) {
  return t.ownMarks_;
}

}  // namespace engine
