/*
 * Static forwarders that fetch the bus anew on each call, so a call made after a scene change
 * reaches the bus live then, not a stale pointer.
 */
#include "game/core/EventDispatcherExtension.h"

#include <utility>

#include "game/core/EventDispatcher.h"

namespace stackrunner {

void EventDispatcherExtension::RegisterListener(engine::Component* /*sender*/, EventID eventID,
                                                Listener callback) {
  EventDispatcher::Instance()->RegisterListener(eventID, std::move(callback));
}

void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID,
                                         const std::any& param) {
  EventDispatcher::Instance()->PostEvent(eventID, sender, param);
}

void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID) {
  EventDispatcher::Instance()->PostEvent(eventID, sender, std::any());
}

void EventDispatcherExtension::_RemoveEvent(engine::Component* /*sender*/, EventID eventID) {
  // With no live bus this still creates one, whose empty map then has no entry to drop.
  EventDispatcher::Instance()->_RemoveListener(eventID);
}

}  // namespace stackrunner
