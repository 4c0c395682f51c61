/*
 * Turns the outbox's rows and counters into one JSON text and back. The constructor reads and
 * decodes the stored text, then hands the result to Restore; Persist encodes the complete state it
 * is given and replaces the stored text. The two share writable_: once the constructor clears it,
 * Persist refuses every write, so the stored text stays as it was.
 */
#include "engine/outbox/WebStorageEventOutbox.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string Encode(const MemoryEventOutbox::State& state) {
  Json events = Json::array();
  for (const MemoryEventOutbox::State::Row& row : state.rows)
    events.push_back({{"seq", row.event.seq},
                      {"timeMs", row.event.timeMs},
                      {"batch", row.batch},
                      {"event", row.event.json}});
  Json j = {{"format", WebStorageEventOutbox::kFormat},
            {"installId", state.installId},
            {"nextSeq", state.nextSeq},
            {"events", std::move(events)}};
  // Compact, ASCII-only output. With `replace`, invalid UTF-8 in an event becomes U+FFFD; the
  // default handler would throw.
  return j.dump(-1, ' ', true, Json::error_handler_t::replace);
}

/// False when `text` is not an outbox at all.
bool Decode(const std::string& text, MemoryEventOutbox::State& state) {
  // Without exceptions a syntax error gives a discarded value, which fails is_object below. A
  // missing field reads as null and fails its type check, so the get calls further down cannot
  // throw.
  const Json j = Json::parse(text, nullptr, false);
  if (!j.is_object() || !j.value("installId", Json()).is_string() ||
      !j.value("nextSeq", Json()).is_number_integer() || !j.value("events", Json()).is_array())
    return false;
  state.installId = j["installId"].get<std::string>();
  state.nextSeq = j["nextSeq"].get<int64_t>();
  for (const Json& e : j["events"]) {
    if (!e.is_object() || !e.value("seq", Json()).is_number_integer() ||
        !e.value("timeMs", Json()).is_number_integer() ||
        !e.value("batch", Json()).is_number_integer() || !e.value("event", Json()).is_string())
      return false;
    MemoryEventOutbox::State::Row row;
    row.event = {e["seq"].get<int64_t>(), e["timeMs"].get<int64_t>(),
                 e["event"].get<std::string>()};
    row.batch = e["batch"].get<int64_t>();
    // The next number is never behind a kept one, whatever the text says.
    state.nextSeq = std::max(state.nextSeq, row.event.seq + 1);
    state.rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace

WebStorageEventOutbox::WebStorageEventOutbox(
    std::unique_ptr<WebStoragePrefsBackend::Storage> storage, std::string key)
    : storage_(std::move(storage)), key_(std::move(key)) {
  std::optional<std::string> text;
  std::string error;
  if (!storage_->Get(key_, text, error)) {
    writable_ = false;
    Log::Error("analytics: [localStorage " + key_ + "] cannot read the outbox (" + error +
               "); events of this visit are not kept");
    return;
  }
  if (!text) return;
  const Json j = Json::parse(*text, nullptr, false);
  // Must come before Decode: a newer layout that fails to decode would count as unreadable, and
  // the next Persist would overwrite it. A missing format counts as 0 and passes.
  if (j.is_object() && j.value("format", 0) > kFormat) {
    writable_ = false;
    Log::Error("analytics: [localStorage " + key_ + "] outbox written by a newer version (format " +
               std::to_string(j.value("format", 0)) + "), left as it is; events are not kept");
    return;
  }
  // Decode may fail after filling some rows, so it works on a local state that is dropped on
  // failure. writable_ stays true here.
  State state;
  if (!Decode(*text, state)) {
    Log::Error("analytics: [localStorage " + key_ +
               "] the outbox is unreadable, starting an empty one (its sequence numbers "
               "start again under a new install id)");
    return;
  }
  Restore(std::move(state));
}

bool WebStorageEventOutbox::Persist(const State& next) {
  std::string error;
  // Testing writable_ first keeps Set from being called at all.
  if (writable_ && storage_->Set(key_, Encode(next), error)) {
    failureLogged_ = false;
    return true;
  }
  if (!failureLogged_)
    Log::Error("analytics: [localStorage " + key_ + "] cannot keep the outbox (" +
               (writable_ ? error : std::string("it was unreadable")) +
               "); further failures are not logged until one succeeds");
  failureLogged_ = true;
  return false;
}

}  // namespace engine
