#pragma once
/// MemoryEventOutbox: the outbox's rules over a state held in memory. Tests and headless runs
/// use it as it is; WebStorageEventOutbox derives from it and writes the whole state to the
/// browser's storage on every change (Persist), so a change is kept all or nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/outbox/EventOutbox.h"

namespace engine {

class MemoryEventOutbox : public EventOutbox {
 public:
  /// Everything an outbox keeps.
  struct State {
    struct Row {
      OutboxEvent event;
      int64_t batch = 0;  ///< the first sequence number of its batch; 0 while in none
    };
    std::string installId;  ///< empty until first needed
    int64_t nextSeq = 1;
    std::vector<Row> rows;  ///< oldest first
  };

  MemoryEventOutbox() = default;

  std::string InstallId() override;
  std::optional<int64_t> Append(int64_t timeMs, const EventText& text) override;
  std::optional<OutboxBatch> NextBatch(std::size_t maxEvents) override;
  bool Acknowledge(const std::string& id) override;
  std::size_t Trim(const OutboxLimits& limits, int64_t nowMs) override;
  bool Clear() override;
  std::size_t Count() override { return state_.rows.size(); }
  std::vector<OutboxEvent> Events() override;

 protected:
  /// Keeps `next` as the new state; false leaves the old one in effect. Memory keeps all.
  virtual bool Persist(const State& next) {
    (void)next;
    return true;
  }
  /// Replaces the state without persisting it (a loaded one).
  void Restore(State state) { state_ = std::move(state); }
  const State& Current() const { return state_; }

 private:
  /// Applies `change` to a copy of the state and keeps it when Persist does.
  template <class Change>
  bool Update(Change&& change);

  State state_;
};

}  // namespace engine
