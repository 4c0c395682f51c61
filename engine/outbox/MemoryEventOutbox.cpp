/*
 * Keeps the queue as one State value that the methods here change through Update, so a failed save
 * leaves no trace in memory. Append adds rows at the back, NextBatch marks rows at the front with
 * a batch number, and Acknowledge and Trim erase rows. The rows thus stay oldest first, which
 * NextBatch and Trim rely on.
 */
#include "engine/outbox/MemoryEventOutbox.h"

#include <algorithm>
#include <utility>

namespace engine {

template <class Change>
bool MemoryEventOutbox::Update(Change&& change) {
  // Works on a copy, so state_ still holds the old values when Persist refuses; the price is
  // copying all rows on each change.
  State next = state_;
  change(next);
  if (!Persist(next)) return false;
  state_ = std::move(next);
  return true;
}

std::string MemoryEventOutbox::InstallId() {
  if (state_.installId.empty()) {
    std::string id = RandomHexId();
    if (!Update([&](State& s) { s.installId = id; })) return {};
  }
  return state_.installId;
}

std::optional<int64_t> MemoryEventOutbox::Append(int64_t timeMs, const EventText& text) {
  const int64_t seq = state_.nextSeq;
  OutboxEvent event{seq, timeMs, text(seq)};
  if (!Update([&](State& s) {
        s.rows.push_back({std::move(event), 0});
        s.nextSeq = seq + 1;
      }))
    return std::nullopt;
  return seq;
}

std::optional<OutboxBatch> MemoryEventOutbox::NextBatch(std::size_t maxEvents) {
  if (state_.rows.empty() || maxEvents == 0) return std::nullopt;
  // A batch named earlier comes back as it is, whatever maxEvents says now.
  int64_t batch = state_.rows.front().batch;
  if (batch == 0) {
    // Rows are oldest first and batches are named from the front, so the named ones lead.
    batch = state_.rows.front().event.seq;
    // With events 5, 6, 7, 8 and maxEvents 3, rows 5 to 7 get batch 5, and 8 stays at 0 for a
    // later batch.
    if (!Update([&](State& s) {
          for (std::size_t i = 0; i < s.rows.size() && i < maxEvents && s.rows[i].batch == 0; ++i)
            s.rows[i].batch = batch;
        }))
      return std::nullopt;
  }
  const std::string id = OutboxBatchId(InstallId(), batch);
  OutboxBatch out{id, {}};
  for (const State::Row& row : state_.rows)
    if (row.batch == batch) out.events.push_back(row.event);
  return out;
}

bool MemoryEventOutbox::Acknowledge(const std::string& id) {
  return Update([&](State& s) {
    std::erase_if(s.rows, [&](const State::Row& row) {
      return row.batch != 0 && OutboxBatchId(s.installId, row.batch) == id;
    });
  });
}

std::size_t MemoryEventOutbox::Trim(const OutboxLimits& limits, int64_t nowMs) {
  std::size_t dropped = 0;
  const bool ok = Update([&](State& s) {
    const std::size_t before = s.rows.size();
    std::erase_if(
        s.rows, [&](const State::Row& row) { return nowMs - row.event.timeMs > limits.maxAgeMs; });
    // Cuts from the oldest end: 12 rows with a limit of 10 lose the first 2.
    if (s.rows.size() > limits.maxEvents)
      s.rows.erase(s.rows.begin(),
                   s.rows.begin() + static_cast<std::ptrdiff_t>(s.rows.size() - limits.maxEvents));
    dropped = before - s.rows.size();
  });
  // After a failed save the rows are all still there, so the count made on the copy does not
  // apply.
  return ok ? dropped : 0;
}

bool MemoryEventOutbox::Clear() {
  if (state_.rows.empty()) return true;
  return Update([](State& s) { s.rows.clear(); });
}

std::vector<OutboxEvent> MemoryEventOutbox::Events() {
  std::vector<OutboxEvent> out;
  out.reserve(state_.rows.size());
  for (const State::Row& row : state_.rows) out.push_back(row.event);
  return out;
}

}  // namespace engine
