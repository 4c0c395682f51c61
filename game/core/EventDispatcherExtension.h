#pragma once
/// EventDispatcherExtension: what components call to use the bus. Every operation looks the
/// bus up first (EventDispatcher::Instance()), which creates one when none is live, so
/// components never hold the bus themselves.

#include <any>

#include "game/core/EventID.h"
#include "game/core/Listener.h"

namespace engine {
class Component;
}

namespace stackrunner {

class EventDispatcherExtension {
 public:
  EventDispatcherExtension() = delete;

  /// Registers `callback` for `eventID` on the bus; `sender` is not used.
  static void RegisterListener(engine::Component* sender, EventID eventID, Listener callback);
  /// Posts `eventID` with `param` on the bus, `sender` as the sending component.
  static void PostEvent(engine::Component* sender, EventID eventID, const std::any& param);
  /// Posts `eventID` without a parameter (an empty std::any).
  static void PostEvent(engine::Component* sender, EventID eventID);
  /// Removes every listener of `eventID`, also those of other components; `sender` is not
  /// used.
  static void _RemoveEvent(engine::Component* sender, EventID eventID);
};

}  // namespace stackrunner
