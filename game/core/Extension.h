#pragma once
/// Extension: delayed actions hosted by a component.

#include <functional>

namespace engine {
class Component;
}

namespace stackrunner {

class Extension {
 public:
  Extension() = delete;

  /// Runs `callback` once, `waitTime` seconds from now: real seconds when `unscaleTime`
  /// (unaffected by the time scale), else scaled game seconds (standing still at time scale
  /// 0). The wait is a routine of `host`: destroying or deactivating the host's object before
  /// it elapses drops the action silently. No handle is returned; it cannot be cancelled.
  static void StartDelayAction(engine::Component* host, float waitTime, bool unscaleTime,
                               std::function<void()> callback);
};

}  // namespace stackrunner
