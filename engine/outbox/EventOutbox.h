#pragma once
/// EventOutbox: a durable queue of events on their way to a collecting server.
///
/// Each event is a JSON text with a sequence number that the outbox hands out: 1, 2, 3... per
/// install, never repeated and never going back, since the next number is committed together
/// with the event it was given to. The outbox also keeps the install's id, a random text made
/// on first use.
///
/// Events leave in batches. NextBatch names the oldest events as a batch and keeps that choice,
/// so a batch whose acknowledgement never came is sent again with the same events under the
/// same id, even after a restart; a server drops the second copy by its id. Acknowledge
/// removes a batch's events. Trim drops the oldest events over a count or an age.
///
/// Kinds: MemoryEventOutbox (tests, headless; a base for the browser's), SqliteEventOutbox
/// (desktop: tables of their own in the saves' SQLite file), WebStorageEventOutbox (web: one
/// localStorage item). Used from the main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One kept event.
struct OutboxEvent {
  int64_t seq = 0;
  int64_t timeMs = 0;  ///< when it happened, UTC milliseconds since 1970
  std::string json;

  bool operator==(const OutboxEvent&) const = default;
};

/// Events sent together under one id.
struct OutboxBatch {
  std::string id;
  std::vector<OutboxEvent> events;
};

/// How much an outbox keeps at most.
struct OutboxLimits {
  std::size_t maxEvents = 10000;
  int64_t maxAgeMs = int64_t{30} * 24 * 3600 * 1000;  ///< 30 days
};

class EventOutbox {
 public:
  /// Makes an event's JSON text for the sequence number it is given.
  using EventText = std::function<std::string(int64_t seq)>;

  virtual ~EventOutbox() = default;

  /// The install's id (made and kept on first use); empty when it cannot be kept.
  virtual std::string InstallId() = 0;
  /// Keeps one event, giving it the next sequence number; nullopt (logged) when it could not
  /// be kept, and then the number is not used up.
  virtual std::optional<int64_t> Append(int64_t timeMs, const EventText& text) = 0;
  /// The batch to send now: the one named earlier and not yet acknowledged, else the oldest
  /// `maxEvents` events named as a new batch; nullopt when the outbox is empty.
  virtual std::optional<OutboxBatch> NextBatch(std::size_t maxEvents) = 0;
  /// Removes the events of batch `id`; true when they are gone (also when there were none).
  virtual bool Acknowledge(const std::string& id) = 0;
  /// Drops the events older than `limits.maxAgeMs` at `nowMs` and the oldest beyond
  /// `limits.maxEvents`; returns how many were dropped.
  virtual std::size_t Trim(const OutboxLimits& limits, int64_t nowMs) = 0;
  /// Drops every event (the install id and the next sequence number stay).
  virtual bool Clear() = 0;
  /// Events kept now.
  virtual std::size_t Count() = 0;
  /// The events kept now, oldest first (tests, tools).
  virtual std::vector<OutboxEvent> Events() = 0;
  /// The most events this kind of outbox can hold, whatever the limits ask for.
  virtual std::size_t Capacity() const { return SIZE_MAX; }
};

/// A batch's id: the install id and the sequence number of the batch's first event, so ids
/// never repeat for an install.
std::string OutboxBatchId(const std::string& installId, int64_t firstSeq);

/// A random id: 32 lowercase hex digits from the system's random source.
std::string RandomHexId();

}  // namespace engine
