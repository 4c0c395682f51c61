/*
 * Writes an event as JSON text and supplies the in-memory sink when none was chosen.
 */
#include "game/services/IAnalyticsSink.h"

#include <nlohmann/json.hpp>

#include "game/services/MemoryAnalyticsSink.h"

namespace stackrunner {

std::string ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json line;
  line["service"] = event.service;
  line["event"] = event.name;
  // Starts as an object so that an event without parameters prints {} and not null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Numbers and texts keep their own JSON type; a repeated name keeps its last value.
  for (const AnalyticsParameter& p : event.parameters)
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  line["params"] = std::move(params);
  if (event.valueToSum) line["valueToSum"] = *event.valueToSum;
  // Replace invalid UTF-8 (feedback is player text) instead of throwing.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

IAnalyticsSink& AnalyticsSinkSlot::Get() {
  if (!sink_) sink_ = std::make_shared<MemoryAnalyticsSink>();
  return *sink_;
}

}  // namespace stackrunner
