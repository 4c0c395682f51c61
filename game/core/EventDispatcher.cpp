/*
 * Keeps a list of callbacks per event and calls them in order of registration when the event is
 * posted. Callbacks may register or remove listeners while a post is running, so PostEvent holds
 * shared ownership of the list it walks and checks its bounds again at each step. A callback that
 * throws or is empty is logged and removed, and the post goes on with the next one.
 */
#include "game/core/EventDispatcher.h"

#include <exception>
#include <string>

#include "engine/platform/Log.h"

namespace stackrunner {

void EventDispatcher::RegisterListener(EventID eventID, Listener callback) {
  std::shared_ptr<ListenerList>& list = _listenersDict[eventID];
  if (!list) list = std::make_shared<ListenerList>();
  list->push_back(std::move(callback));
}

namespace {
EventDispatcher::PostObserver& Observer() {
  // One observer serves all dispatchers; it is created on first use.
  static EventDispatcher::PostObserver observer;
  return observer;
}
}  // namespace

void EventDispatcher::SetPostObserver(PostObserver observer) {
  Observer() = std::move(observer);
}

void EventDispatcher::PostEvent(EventID eventID, engine::Component* sender, const std::any& param) {
  // Runs before the lookup, so the observer also sees events that have no listeners. An exception
  // from it is not caught here and would stop the post.
  if (const PostObserver& observer = Observer()) observer(eventID, sender, param);
  auto found = _listenersDict.find(eventID);
  if (found == _listenersDict.end()) return;
  // Keep the list found now: listeners may drop or replace the event's entry meanwhile.
  std::shared_ptr<ListenerList> list = found->second;
  // Taken once, so a listener that only registers more callbacks for this event does not extend
  // the current post.
  int count = static_cast<int>(list->size());
  if (count < 1) return;
  for (int i = 0; i < count; ++i) {
    if (i >= static_cast<int>(list->size())) break;  // listeners removed others meanwhile
    // A copy, because the call may erase or move the list's own element while it is still
    // executing.
    Listener listener = (*list)[i];
    std::string message;
    try {
      if (!listener) {
        message = "missing listener (an empty callback)";
      } else {
        listener(sender, param);
        continue;
      }
    } catch (const std::exception& error) {
      message = error.what();
    } catch (...) {
      message = "unknown error";
    }
    const char* eventName = ToString(eventID);
    engine::Log::Error(std::string("EventDispatcher: a listener of ") + eventName +
                       " failed: " + message);
    engine::Log::Error(std::string("Remove listener at ") + eventName +
                       " that cause the exception, message: " + message);
    // Remove the failing listener. It normally still stands at i; if the call edited the list
    // before it, remove its first occurrence instead.
    if (i < static_cast<int>(list->size()) && (*list)[i] == listener) {
      list->erase(list->begin() + i);
    } else {
      for (auto it = list->begin(); it != list->end(); ++it)
        if (*it == listener) {
          list->erase(it);
          break;
        }
    }
    DropEntryIfEmpty(eventID, list);
    // Erasing moved the next listener into this slot. If the second of three fails, i goes from 1
    // to 0 and count from 3 to 2, and the loop's ++i then reaches the former third.
    --i;
    --count;
  }
}

void EventDispatcher::_RemoveListener(EventID eventID) {
  // Drops only the dictionary's share of the list: a post already walking it still calls the
  // remaining listeners.
  _listenersDict.erase(eventID);
}

void EventDispatcher::RemoveListener(EventID eventID, const Listener& callback) {
  auto found = _listenersDict.find(eventID);
  if (found == _listenersDict.end()) return;
  ListenerList& list = *found->second;
  // Removes the first match only, so a callback registered twice stays registered once.
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == callback) {
      list.erase(it);
      break;
    }
  if (list.empty()) _listenersDict.erase(found);
}

void EventDispatcher::ClearAllListener() {
  _listenersDict.clear();
}

int EventDispatcher::ListenerCount() const {
  // Counts the events that have an entry, not the callbacks: three listeners on one event give 1.
  return static_cast<int>(_listenersDict.size());
}

int EventDispatcher::ListenerCount(EventID eventID) const {
  auto found = _listenersDict.find(eventID);
  return found == _listenersDict.end() ? 0 : static_cast<int>(found->second->size());
}

void EventDispatcher::DropEntryIfEmpty(EventID eventID, const std::shared_ptr<ListenerList>& list) {
  if (!list->empty()) return;
  // Only when the entry still is this list: it may have been dropped and registered anew.
  auto found = _listenersDict.find(eventID);
  if (found != _listenersDict.end() && found->second == list) _listenersDict.erase(found);
}

}  // namespace stackrunner
