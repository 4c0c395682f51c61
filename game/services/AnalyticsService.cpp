/*
 * Turns game calls into events for the primary service and hands them to one sink slot shared by
 * the whole process. Awake sends the opening event before Start enables collection, so a sink must
 * accept events while its switch is still undecided.
 */
#include "game/services/AnalyticsService.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"

namespace stackrunner {
namespace {

AnalyticsSinkSlot& SinkSlot() {
  static AnalyticsSinkSlot slot;
  return slot;
}

}  // namespace

void AnalyticsService::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
  SinkSlot().Set(std::move(sink));
}

IAnalyticsSink& AnalyticsService::Sink() {
  return SinkSlot().Get();
}

void AnalyticsService::Awake() {
  // A duplicate returns here and sends no second opening event.
  if (!instance.ClaimPersistent(this)) return;
  Sink().Send({kPrimaryService, kAppOpenEvent, {}, std::nullopt});
}

void AnalyticsService::Start() {
  Sink().SetCollectionEnabled(true);
}

void AnalyticsService::LogEventParams(const std::string& EventName,
                                      const std::string& parameterName, double parameterValue) {
  if (!engine::Platform::IsNetworkReachable()) return;
  // The double selects the numeric alternative of the parameter's variant; the overload below
  // selects the text one.
  Sink().Send({kPrimaryService, EventName, {{parameterName, parameterValue}}, std::nullopt});
}

void AnalyticsService::LogEventParams(const std::string& EventName,
                                      const std::string& parameterName,
                                      const std::string& parameterValue) {
  if (!engine::Platform::IsNetworkReachable()) return;
  Sink().Send({kPrimaryService, EventName, {{parameterName, parameterValue}}, std::nullopt});
}

void AnalyticsService::PostEventCustom(const std::string& content) {
  Sink().Send({kPrimaryService, content, {}, std::nullopt});
}

}  // namespace stackrunner
