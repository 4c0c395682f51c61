/*
 * Turns feedback and level starts into analytics events and passes them to one sink shared by the
 * whole program. The sink lives outside the component, so SetSink works before any wrapper exists
 * and the choice outlasts each of them.
 */
#include "game/services/SocialEventService.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace stackrunner {
namespace {

// Built on first use, so callers do not depend on the initialisation order of globals.
AnalyticsSinkSlot& SinkSlot() {
  static AnalyticsSinkSlot slot;
  return slot;
}

}  // namespace

void SocialEventService::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
  SinkSlot().Set(std::move(sink));
}

IAnalyticsSink& SocialEventService::Sink() {
  return SinkSlot().Get();
}

void SocialEventService::Awake() {
  // A duplicate stops here, because its object is already marked for destruction; only the live
  // instance reports itself initialised.
  if (!Instance.ClaimPersistent(this)) return;
  // The stand-in service has nothing to wait for: it is ready at once.
  OnInitComplete(true);
}

void SocialEventService::OnInitComplete(bool initialised) {
  initialized_ = initialised;
  engine::Log::Info(initialised ? "Successfuly init" : "Failed init");
}

void SocialEventService::OnGameShown(bool isGameShown) {
  engine::Time::SetTimeScale(isGameShown ? 1.f : 0.f);
}

void SocialEventService::SendFeedBack(const std::string& s) {
  Sink().Send({kSocialService, kFeedbackEvent, {{kFeedbackParameter, s}}, std::nullopt});
}

void SocialEventService::PostLevel(int level) {
  if (!initialized_) return;
  // Level 12 is sent as "PlayLevel12", so each level is an event name of its own.
  Sink().Send({kSocialService, kLevelEventPrefix + std::to_string(level), {}, 1.0});
}

}  // namespace stackrunner
