/*
 * Serialises each event to one line and appends it to path_, with failing_ carried between calls
 * so that a run of failures is logged once.
 */
#include "game/services/OutboxAnalyticsSink.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/prefs/UserDataDir.h"

namespace stackrunner {

OutboxAnalyticsSink::OutboxAnalyticsSink()
    : OutboxAnalyticsSink(engine::DefaultUserDataDir() / kFileName) {}

OutboxAnalyticsSink::OutboxAnalyticsSink(std::filesystem::path path) : path_(std::move(path)) {}

void OutboxAnalyticsSink::Send(const AnalyticsEvent& event) {
  std::string line = ToJsonLine(event);
  line.push_back('\n');
  // The error code keeps a failed folder creation from throwing; it only adds detail to the log,
  // since the stream's state decides success.
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  std::ofstream out(path_, std::ios::binary | std::ios::app);
  if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
  // Flushing brings a late write error into the stream state before the check below.
  if (out) out.flush();
  if (!out) {
    if (!failing_)
      engine::Log::Error("Analytics: [" + path_.string() + "] cannot append to the outbox" +
                         (ec ? " (" + ec.message() + ")" : std::string()) + "; event '" +
                         event.name + "' dropped, later ones too until it can be written");
    failing_ = true;
    return;
  }
  failing_ = false;
}

}  // namespace stackrunner
