#pragma once
/// ContentProblem: one thing wrong with a content file, named by the file (relative to the
/// content root), the JSON pointer inside it and what was expected. Loading reports problems
/// through a ProblemSink: Resources logs them, validation collects them.

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ContentProblem {
  std::string file;     ///< "Resources/Cube/Cube.json", "Scenes/Loading.json"
  std::string pointer;  ///< JSON pointer ("/children/3/components/0/speed"); "" for the file
  std::string message;  ///< what was expected and the fallback used

  /// The log line: `Content: [file] pointer: message` (no pointer part when it is empty).
  std::string ToString() const;
  bool operator==(const ContentProblem&) const = default;
};

/// Receives the problems found while loading.
using ProblemSink = std::function<void(const ContentProblem&)>;

/// Hands one problem to `sink`, when there is a sink.
void ReportProblem(const ProblemSink& sink, std::string file, std::string pointer,
                   std::string message);

/// A sink that writes each problem as an error line of the log.
ProblemSink LogProblems();
/// A sink that appends each problem to `out`.
ProblemSink CollectProblems(std::vector<ContentProblem>& out);

}  // namespace engine
