#pragma once
/// UiEvent<Args...>: a list of listeners a widget calls when something happens to it
/// (a button's click, a slider's new value). Listeners run in the order they were added.
/// Adding or removing listeners from inside a listener is safe: a listener added during a
/// call first runs on the next call; one removed during a call does not run later in it.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; returns an id for RemoveListener.
  int AddListener(Listener listener) { return Add(std::move(listener), {}, false); }
  /// Adds a listener that is skipped (and dropped) once `owner` is destroyed, so a widget
  /// that outlives the component that listens never calls into a dead one.
  int AddListener(Object* owner, Listener listener) {
    return Add(std::move(listener), Ref<Object>(owner), true);
  }
  void RemoveListener(int id) {
    for (Entry& e : entries_)
      if (e.id == id) e.removed = true;
    Compact();
  }
  void RemoveAllListeners() {
    for (Entry& e : entries_) e.removed = true;
    Compact();
  }
  /// Listeners that are still registered.
  int ListenerCount() const {
    int n = 0;
    for (const Entry& e : entries_) n += e.removed ? 0 : 1;
    return n;
  }

  /// Calls every listener with `args`.
  void Invoke(Args... args) {
    ++depth_;
    const size_t count = entries_.size();  // listeners added during the call wait
    for (size_t i = 0; i < count; ++i) {
      // NOTE: index access, the vector may grow while a listener runs.
      if (entries_[i].removed) continue;
      if (entries_[i].owned && !entries_[i].owner.IsLive()) {
        entries_[i].removed = true;
        continue;
      }
      Listener& fn = entries_[i].fn;
      if (fn) fn(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    int id;
    bool removed;
    bool owned;
    Ref<Object> owner;
    Listener fn;
  };

  int Add(Listener listener, Ref<Object> owner, bool owned) {
    entries_.push_back(Entry{nextId_, false, owned, std::move(owner), std::move(listener)});
    return nextId_++;
  }
  // Removed listeners are only destroyed outside a call, so a listener that removes itself
  // is never destroyed while it runs.
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> entries_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
