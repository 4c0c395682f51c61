#pragma once
// Collector: the reference collector (tools/collector/collector.py) started as a child
// process on a free port of 127.0.0.1, writing into a folder of the test's. Tests change its
// mode, read its counts and the events it appended. Every wait has a generous deadline and
// checks its condition in a loop; none asserts how long anything took.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/CurlHttpTransport.h"
#include "tests/analytics/WaitUntil.h"
#include "tests/support/ChildProcess.h"

namespace analytics_test {

class Collector {
 public:
  explicit Collector(const std::filesystem::path& folder)
      : out_(folder / "collected.jsonl"),
        process_({STACKRUNNER_PYTHON, STACKRUNNER_COLLECTOR_PATH, "--out", out_.string(), "--port",
                  "0", "--stall-seconds", "300"},
                 folder / "collector.log") {
    // "listening on http://127.0.0.1:PORT/events"
    const std::string line = process_.ReadLine(Clock::now() + kDeadline).value_or("");
    const size_t at = line.find("http://");
    if (at == std::string::npos) {
      ADD_FAILURE() << "the collector did not start: " << line;
      return;
    }
    url_ = line.substr(at);
  }

  ~Collector() { process_.Stop(SIGTERM); }
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  /// Where batches go: http://127.0.0.1:PORT/events
  const std::string& Url() const { return url_; }

  /// "ok", "fail", "stall" or "drop-ack".
  void SetMode(const std::string& mode) {
    nlohmann::json answer = Ask("/control", nlohmann::json{{"mode", mode}}.dump());
    EXPECT_EQ(answer.value("mode", ""), mode);
  }

  /// {"requests", "kept", "events", "duplicates", "refused", "failed", "mode"}
  nlohmann::json Stats() { return Ask("/stats", "{}"); }

  /// The events appended so far, in order.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> events;
    std::ifstream in(out_);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
  }

 private:
  nlohmann::json Ask(const std::string& path, const std::string& body) {
    const std::string url = url_.substr(0, url_.rfind('/')) + path;
    if (!transport_.Post(url, body)) return nullptr;
    std::optional<engine::HttpResponse> response;
    WaitUntil([&] { return (response = transport_.Poll()).has_value(); });
    if (!response || response->status != 200) {
      ADD_FAILURE() << "the collector did not answer " << path;
      return nlohmann::json::object();
    }
    return nlohmann::json::parse(response->body);
  }

  std::filesystem::path out_;
  testing_support::ChildProcess process_;
  std::string url_;
  engine::CurlHttpTransport transport_{60};
};

/// The sequence numbers of `events`, in order.
inline std::vector<int64_t> Seqs(const std::vector<nlohmann::json>& events) {
  std::vector<int64_t> seqs;
  for (const nlohmann::json& e : events) seqs.push_back(e["seq"].get<int64_t>());
  return seqs;
}

/// 1, 2, ... n.
inline std::vector<int64_t> OneTo(int64_t n) {
  std::vector<int64_t> seqs;
  for (int64_t i = 1; i <= n; ++i) seqs.push_back(i);
  return seqs;
}

}  // namespace analytics_test
