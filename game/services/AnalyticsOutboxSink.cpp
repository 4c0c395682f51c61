/*
 * Stamps analytics events, stores them as JSON text in an outbox and lets an uploader send them
 * from there. A three-state switch picks the path: undecided events wait in `held_`, enabled ones
 * go through Keep into the outbox, and disabled ones are discarded. The uploader exists only when
 * there are both an endpoint and a transport, and Update and Flush drive it only while the switch
 * is on. It works on the outbox owned here, which is declared before it and therefore destroyed
 * after it.
 */
#include "game/services/AnalyticsOutboxSink.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"

#ifndef STACKRUNNER_VERSION
#define STACKRUNNER_VERSION "0.0.0"
#endif

namespace stackrunner {
namespace {

int64_t UtcNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Monotonic time for the uploader: its origin is arbitrary, so only differences mean anything, and
// changing the system clock does not disturb them. Event stamps use the wall clock instead.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* AnalyticsOutboxSink::BuildVersion() {
  return STACKRUNNER_VERSION;
}

AnalyticsOutboxSink::Options AnalyticsOutboxSink::OptionsFromSettings(const std::string& platform) {
  using engine::Settings;
  Options o;
  o.build = BuildVersion();
  o.platform = platform;
  o.collection = Settings::GetBool("analytics.collection", true);
  // Clamped before the cast, because a negative setting would become a huge unsigned limit; 0 or
  // -5 gives 1.
  o.limits.maxEvents = static_cast<std::size_t>(
      std::max(1, Settings::GetInt("analytics.maxEvents", static_cast<int>(o.limits.maxEvents))));
  // The leading int64_t makes the whole product 64-bit: 30 days are 2,592,000,000 ms, more than a
  // 32-bit int holds.
  o.limits.maxAgeMs =
      int64_t{std::max(1, Settings::GetInt("analytics.maxAgeDays", 30))} * 24 * 3600 * 1000;
  o.upload.batchSize = static_cast<std::size_t>(
      std::max(1, Settings::GetInt("analytics.batchSize", static_cast<int>(o.upload.batchSize))));
  const std::string endpoint = Settings::GetString("analytics.endpoint");
  std::string why;
  // An empty endpoint takes the else branch without a log line. A refused one leaves `o.endpoint`
  // empty, so the constructor creates no uploader.
  if (!endpoint.empty() && !engine::IsAcceptableEndpoint(endpoint, why))
    engine::Log::Error("analytics: [settings] analytics.endpoint \"" + endpoint +
                       "\" is not used: " + why + "; events stay in the outbox");
  else
    o.endpoint = endpoint;
  return o;
}

AnalyticsOutboxSink::AnalyticsOutboxSink(std::unique_ptr<engine::EventOutbox> outbox,
                                         Options options,
                                         std::unique_ptr<engine::HttpTransport> transport)
    : outbox_(std::move(outbox)), options_(std::move(options)), sessionId_(engine::RandomHexId()) {
  // Capped first, since both the Trim below and the check in Keep read this limit.
  options_.limits.maxEvents = std::min(options_.limits.maxEvents, outbox_->Capacity());
  // With the setting off, events left from earlier runs are cleared too, and no uploader is built.
  if (!options_.collection) {
    switch_ = Switch::Off;
    outbox_->Clear();
    return;
  }
  if (const std::size_t dropped = outbox_->Trim(options_.limits, UtcNowMs()))
    engine::Log::Warning("analytics: the outbox was over its limits (" +
                         std::to_string(options_.limits.maxEvents) + " events, " +
                         std::to_string(options_.limits.maxAgeMs / (24 * 3600 * 1000)) +
                         " days); dropped the " + std::to_string(dropped) + " oldest events");
  if (!options_.endpoint.empty() && transport) {
    options_.upload.endpoint = options_.endpoint;
    uploader_ =
        std::make_unique<engine::OutboxUploader>(*outbox_, std::move(transport), options_.upload);
  }
}

std::string AnalyticsOutboxSink::EventJson(const AnalyticsEvent& event, int64_t seq, int64_t timeMs,
                                           const std::string& installId) const {
  // The ordered type writes keys in insertion order; the plain json type would sort them by name.
  nlohmann::ordered_json j;
  j["seq"] = seq;
  j["timeMs"] = timeMs;
  j["installId"] = installId;
  j["sessionId"] = sessionId_;
  j["build"] = options_.build;
  j["platform"] = options_.platform;
  j["service"] = event.service;
  j["event"] = event.name;
  // Starts as an object so that an event without parameters gives {} and not null. If a name
  // repeats, the last value wins.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& p : event.parameters)
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  j["params"] = std::move(params);
  // Tests for presence, not for the number, so a sum of 0 is still written.
  if (event.valueToSum) j["valueToSum"] = *event.valueToSum;
  // Feedback is the player's text: invalid UTF-8 is replaced rather than thrown on.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsOutboxSink::Send(const AnalyticsEvent& event) {
  switch (switch_) {
    case Switch::Off:
      return;
    case Switch::Undecided:
      // Stamped on arrival, so a replayed event keeps the time it was sent, not the time
      // collection was enabled.
      held_.push_back({event, UtcNowMs()});
      return;
    case Switch::On:
      Keep(event, UtcNowMs());
  }
}

void AnalyticsOutboxSink::SetCollectionEnabled(bool enabled) {
  if (!options_.collection) return;
  if (!enabled) {
    switch_ = Switch::Off;
    held_.clear();
    outbox_->Clear();
    return;
  }
  switch_ = Switch::On;
  // The exchange empties `held_` before the replay, so enabling again does not store the same
  // events twice.
  for (const Held& h : std::exchange(held_, {})) Keep(h.event, h.timeMs);
}

void AnalyticsOutboxSink::Keep(const AnalyticsEvent& event, int64_t timeMs) {
  const std::string installId = outbox_->InstallId();
  if (installId.empty()) return;  // the outbox logged why
  // The outbox supplies the sequence number, so the JSON can only be built inside this callback.
  if (!outbox_->Append(timeMs,
                       [&](int64_t seq) { return EventJson(event, seq, timeMs, installId); }))
    return;
  // With a limit of 100, a count of 101 triggers the trim. The same limits carry the maximum age,
  // measured against this event's time.
  if (outbox_->Count() > options_.limits.maxEvents) {
    const std::size_t dropped = outbox_->Trim(options_.limits, timeMs);
    engine::Log::Warning("analytics: the outbox is full (" +
                         std::to_string(options_.limits.maxEvents) + " events); dropped the " +
                         std::to_string(dropped) + " oldest");
  }
}

void AnalyticsOutboxSink::Update() {
  if (uploader_ && switch_ == Switch::On)
    uploader_->Update(SteadySeconds(), engine::Platform::IsNetworkReachable());
}

void AnalyticsOutboxSink::Flush() {
  if (uploader_ && switch_ == Switch::On) uploader_->Flush(engine::Platform::IsNetworkReachable());
}

}  // namespace stackrunner
