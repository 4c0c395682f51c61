#pragma once
/// The engine's log: levels, a default sink on stderr, and a scoped capture for tests.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One logged line with its level.
struct LogEntry {
  LogLevel level;
  std::string message;
};

/// The process-wide log. Lines go to every sink; with no sink installed they go to stderr.
class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Adds a sink and returns its id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// Lines below this level are dropped by the stderr sink (captures still see them).
  static void SetStderrLevel(LogLevel level);
};

/// Collects every line logged while it lives; tests assert on what a behaviour logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  /// Number of lines at `level` whose text contains `fragment`.
  int Count(LogLevel level, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sinkId_;
};

const char* ToString(LogLevel level);

}  // namespace engine
