/*
 * Creates an in-memory sink when the slot is empty, then reuses it.
 */
#include "game/services/IAnalyticsSink.h"

#include "game/services/MemoryAnalyticsSink.h"

namespace stackrunner {

IAnalyticsSink& AnalyticsSinkSlot::Get() {
  if (!sink_) sink_ = std::make_shared<MemoryAnalyticsSink>();
  return *sink_;
}

}  // namespace stackrunner
