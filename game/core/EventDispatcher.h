#pragma once
/// EventDispatcher: the bus that carries run events between gameplay and interface.
///
/// Listeners of an event are called synchronously, in registration order. The bus is a
/// component of an object of its own, found or created on first use (Instance()); it lives in
/// the scene where it was first needed and goes with it. A second bus destroys its own object
/// at creation. Components normally reach it through EventDispatcherExtension, which looks
/// the instance up on every call.
///
/// Posting (PostEvent):
/// 1. no entry for the event: return, silently;
/// 2. take the event's list as found now and its length `count` (listeners registered during
///    this post are not called by it; removing the event's entry during the post does not stop
///    it, because the post keeps the list it found);
/// 3. call listener i for i in [0, count); a listener that throws (or is missing) is logged
///    twice with Log::Error (the error, then "Remove listener at {event} that cause the
///    exception, message: {message}"), removed from the list (the entry dropped when the list
///    becomes empty), and i and count are lowered by one so the next listener still runs.
/// Each list is held by a shared pointer so a post can keep it while listeners edit the map;
/// the post copies each Listener before calling it (a copy shares the callable and does not
/// allocate), so a listener that appends to its own list cannot pull itself from under it.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "game/core/EventID.h"
#include "game/core/Listener.h"

namespace stackrunner {

class EventDispatcher : public engine::Component {
 public:
  static constexpr const char* kTypeName = "EventDispatcher";
  const char* TypeName() const override { return kTypeName; }

  /// The live bus: the one claimed, else the first live bus of the world, else a new object
  /// named "EventDispatcher" with one. Needs a current engine.
  static EventDispatcher* Instance() { return instance_.FindOrCreate(); }
  /// True when a bus is live, without finding or creating one.
  static bool HasInstance() { return instance_.IsLive(); }

  /// Creation hook: the first bus is the instance; a second one removes its own object.
  void Awake() override { instance_.Claim(this); }

  /// Appends `callback` to the event's list (a second registration of the same listener adds
  /// a second entry, so each post calls it twice).
  void RegisterListener(EventID eventID, Listener callback);
  /// Calls the event's listeners with (`sender`, `param`); see the posting rules above.
  void PostEvent(EventID eventID, engine::Component* sender, const std::any& param = {});
  /// Drops the event's entry with every listener in it; nothing when it has none.
  void _RemoveListener(EventID eventID);
  /// Removes the first occurrence of `callback` (same identity, see Listener) from the event's
  /// list; drops the entry when the list becomes empty.
  void RemoveListener(EventID eventID, const Listener& callback);
  /// Empties the map.
  void ClearAllListener();
  /// Number of events that have an entry (not the number of listeners).
  int ListenerCount() const;
  /// Number of listeners registered for `eventID` (0 when it has no entry).
  int ListenerCount(EventID eventID) const;

  /// Sees every post, before its listeners and whether or not the event has any (the
  /// scenario runner's trace and the playtest bot). One observer at a time; an empty function
  /// removes it.
  using PostObserver =
      std::function<void(EventID eventID, engine::Component* sender, const std::any& param)>;
  static void SetPostObserver(PostObserver observer);

 private:
  using ListenerList = std::vector<Listener>;
  void DropEntryIfEmpty(EventID eventID, const std::shared_ptr<ListenerList>& list);

  std::map<EventID, std::shared_ptr<ListenerList>> _listenersDict;
  static inline engine::InstanceSlot<EventDispatcher> instance_;
};

}  // namespace stackrunner
