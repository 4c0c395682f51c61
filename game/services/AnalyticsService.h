#pragma once
/// AnalyticsService: the app's wrapper over the primary analytics service (app opening and
/// level results).
///
/// Creation (Awake): the first one becomes `instance` and survives scene loads, a later one
/// destroys its own object; the instance sends the app-open event "app_open" once. Start
/// switches the service's data collection on. The level events (LogEventParams) are sent only
/// while the network is reachable and are dropped silently otherwise; PostEventCustom is sent
/// regardless. The sink is chosen by the app with SetSink (default: in memory).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"
#include "game/services/IAnalyticsSink.h"

namespace stackrunner {

class AnalyticsService : public engine::Component {
 public:
  static constexpr const char* kTypeName = "AnalyticsService";
  /// Our name for the service's standard app-open event.
  static constexpr const char* kAppOpenEvent = "app_open";

  /// The one live wrapper.
  static inline engine::InstanceSlot<AnalyticsService> instance;

  /// Chooses where events go from now on; null restores a fresh in-memory sink.
  static void SetSink(std::shared_ptr<IAnalyticsSink> sink);
  static IAnalyticsSink& Sink();

  /// Sends `EventName` with the one parameter `parameterName` = `parameterValue`, only while
  /// the network is reachable.
  void LogEventParams(const std::string& EventName, const std::string& parameterName,
                      double parameterValue);
  /// The same with a text value.
  void LogEventParams(const std::string& EventName, const std::string& parameterName,
                      const std::string& parameterValue);
  /// Sends an event named `content` without parameters, whatever the network.
  void PostEventCustom(const std::string& content);

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return kTypeName; }
};

}  // namespace stackrunner
