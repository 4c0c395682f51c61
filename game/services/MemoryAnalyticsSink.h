#pragma once
/// MemoryAnalyticsSink: keeps every event in memory, in order (headless runs and tests).

#include <vector>

#include "game/services/IAnalyticsSink.h"

namespace stackrunner {

class MemoryAnalyticsSink : public IAnalyticsSink {
 public:
  void Send(const AnalyticsEvent& event) override { events_.push_back(event); }
  void SetCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }

  /// Every event sent, oldest first.
  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }
  bool CollectionEnabled() const { return collectionEnabled_; }

 private:
  std::vector<AnalyticsEvent> events_;
  bool collectionEnabled_ = false;
};

}  // namespace stackrunner
