#include "game/core/Extension.h"

#include <cassert>
#include <utility>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace stackrunner {
namespace {

// A free function taking its values by value: the coroutine frame keeps them until it ends.
engine::Routine DelayAction(float waitTime, bool unscaleTime, std::function<void()> callback) {
  if (unscaleTime)
    co_await engine::WaitForSecondsRealtime(waitTime);
  else
    co_await engine::WaitForSeconds(waitTime);
  if (callback) callback();
}

}  // namespace

void Extension::StartDelayAction(engine::Component* host, float waitTime, bool unscaleTime,
                                 std::function<void()> callback) {
  assert(host != nullptr && "StartDelayAction needs a hosting component (usually this)");
  if (host == nullptr) return;
  host->StartRoutine(DelayAction(waitTime, unscaleTime, std::move(callback)), "DelayAction");
}

}  // namespace stackrunner
