#include "game/services/AnalyticsService.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "game/services/MemoryAnalyticsSink.h"

namespace stackrunner {
namespace {

std::shared_ptr<IAnalyticsSink>& SinkSlot() {
  static std::shared_ptr<IAnalyticsSink> sink;
  return sink;
}

}  // namespace

void AnalyticsService::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
  SinkSlot() = std::move(sink);
}

IAnalyticsSink& AnalyticsService::Sink() {
  std::shared_ptr<IAnalyticsSink>& slot = SinkSlot();
  if (!slot) slot = std::make_shared<MemoryAnalyticsSink>();
  return *slot;
}

void AnalyticsService::Awake() {
  AnalyticsService* live = instance.Get();
  if (live == nullptr) {
    instance = this;
  } else if (live != this) {
    engine::Object::Destroy(GetGameObject());
    return;
  }
  engine::Object::DontDestroyOnLoad(this);
  Sink().Send({kPrimaryService, kAppOpenEvent, {}, std::nullopt});
}

void AnalyticsService::Start() {
  Sink().SetCollectionEnabled(true);
}

void AnalyticsService::LogEventParams(const std::string& EventName,
                                      const std::string& parameterName, double parameterValue) {
  if (!engine::Platform::IsNetworkReachable()) return;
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
