/*
 * Passes each log message to the registered sinks, or to stderr while there are none. The sinks,
 * the id counter and the stderr threshold sit in one shared state that every call reaches through
 * State(). LogCapture is itself a sink, registered from construction to destruction, that stores
 * entries for later searching.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  LogLevel stderrLevel = LogLevel::Info;
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  LogEntry entry{level, std::string(message)};
  // The threshold applies to stderr alone; sinks receive every level.
  if (state.sinks.empty()) {
    if (level >= state.stderrLevel)
      std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.message.c_str());
    return;
  }
  // A sink may remove itself while being called; iterate over a snapshot of the ids.
  std::vector<SinkEntry> sinks = state.sinks;
  // A sink added during this loop first hears the next message; one removed during it still gets
  // this one.
  for (const SinkEntry& s : sinks) s.sink(entry);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  // Ids are not reused, so removing an already removed id erases nothing.
  int id = state.nextId++;
  state.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& s) { return s.id == id; });
}

void Log::SetStderrLevel(LogLevel level) {
  State().stderrLevel = level;
}

LogCapture::LogCapture() {
  // The sink holds `this`, so the capture must stay at its address until the destructor
  // unregisters it.
  sinkId_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
}

// Counts matching entries, not occurrences within one; an empty fragment matches every entry of
// the level.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (const LogEntry& e : entries_)
    if (e.level == level && e.message.find(fragment) != std::string::npos) ++n;
  return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const LogEntry& e : entries_)
    if (e.message.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
