#include "engine/content/ContentProblem.h"

#include "engine/platform/Log.h"

namespace engine {

std::string ContentProblem::ToString() const {
  std::string line = "Content: [" + file + "] ";
  if (!pointer.empty()) line += pointer + ": ";
  return line + message;
}

ProblemSink LogProblems() {
  return [](const ContentProblem& problem) { Log::Error(problem.ToString()); };
}

ProblemSink CollectProblems(std::vector<ContentProblem>& out) {
  return [&out](const ContentProblem& problem) { out.push_back(problem); };
}

}  // namespace engine
