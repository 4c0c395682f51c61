/*
 * Formats content problems and routes them to a sink, either the log or a caller's vector. An
 * empty sink drops the problem.
 */
#include "engine/content/ContentProblem.h"

#include <utility>

#include "engine/platform/Log.h"

namespace engine {

std::string ContentProblem::ToString() const {
  std::string line = "Content: [" + file + "] ";
  if (!pointer.empty()) line += pointer + ": ";
  return line + message;
}

void ReportProblem(const ProblemSink& sink, std::string file, std::string pointer,
                   std::string message) {
  if (sink) sink(ContentProblem{std::move(file), std::move(pointer), std::move(message)});
}

ProblemSink LogProblems() {
  return [](const ContentProblem& problem) { Log::Error(problem.ToString()); };
}

ProblemSink CollectProblems(std::vector<ContentProblem>& out) {
  // Captures `out` by reference, so the vector must outlive the sink and every copy of it.
  return [&out](const ContentProblem& problem) { out.push_back(problem); };
}

}  // namespace engine
