#pragma once
/// IAnalyticsSink: where the analytics and social events go. Our stand-ins for the outside
/// services: MemoryAnalyticsSink (headless: kept in memory for tests and traces) and
/// AnalyticsOutboxSink (desktop and web: stamped, kept in a durable outbox and uploaded to a
/// collecting server). What happens to the events next (delivery, retries) is the sink's
/// business.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace stackrunner {

/// One named parameter: a 64-bit float or a text.
struct AnalyticsParameter {
  std::string name;
  std::variant<double, std::string> value;

  bool operator==(const AnalyticsParameter&) const = default;
};

/// One event as handed to a service.
struct AnalyticsEvent {
  /// Which service it is for: kPrimaryService or kSocialService.
  std::string service;
  std::string name;
  std::vector<AnalyticsParameter> parameters;
  /// The social service's "value to sum", when the event has one.
  std::optional<double> valueToSum;

  bool operator==(const AnalyticsEvent&) const = default;
};

/// The primary analytics service (app open, level results).
inline constexpr const char* kPrimaryService = "primary";
/// The social network's app-events service (feedback).
inline constexpr const char* kSocialService = "social";

class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  /// Hands one event to the service.
  virtual void Send(const AnalyticsEvent& event) = 0;
  /// The service's data collection switch (the stand-ins only remember it).
  virtual void SetCollectionEnabled(bool enabled) = 0;
};

/// Where one service's events go: the sink the app chose, or else a fresh in-memory one.
class AnalyticsSinkSlot {
 public:
  /// Chooses the sink; null brings back a fresh in-memory one on the next Get.
  void Set(std::shared_ptr<IAnalyticsSink> sink) { sink_ = std::move(sink); }
  IAnalyticsSink& Get();

 private:
  std::shared_ptr<IAnalyticsSink> sink_;
};

}  // namespace stackrunner
