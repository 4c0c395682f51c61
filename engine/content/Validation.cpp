/*
 * Runs the content loader to gather its complaints rather than to use what it builds. Each entry
 * point fills one list of problems through a Validator, which first reads the layer and tag tables
 * of the given root and then hands them to a loader, all three reporting into that list. The
 * results of the loads are dropped, so the list is the only output.
 */
#include "engine/content/Validation.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Layers.h"
#include "engine/content/Tags.h"
#include "engine/content/TemplateLoader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A loader over `root` with that root's own layer and tag tables, collecting problems.
class Validator {
 public:
  Validator(const std::string& root, std::vector<ContentProblem>& out)
      : layers_(Layers::FromFile(ContentRoot::Join(root, "layers.json"), "layers.json",
                                 CollectProblems(out))),
        tags_(Tags::FromFile(ContentRoot::Join(root, "tags.json"), "tags.json",
                             CollectProblems(out))),
        loader_(root, CollectProblems(out), ComponentRegistry::Global(), &layers_, &tags_) {}

  TemplateLoader& Loader() { return loader_; }

 private:
  // The loader is given the addresses of both tables, so they are declared before it: built first,
  // destroyed last.
  Layers layers_;
  Tags tags_;
  TemplateLoader loader_;
};

// Every .json file below `root`/`folder`, relative to `root`, sorted.
std::vector<std::string> JsonFiles(const std::string& root, const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  const fs::path base = fs::path(root) / folder;
  // A missing folder yields an empty list, not a problem.
  if (!fs::is_directory(base, error)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(base, error))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(fs::relative(entry.path(), root).generic_string());
  // Directory iteration has no specified order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<ContentProblem> ValidateFile(const std::string& path, const std::string& contentRoot) {
  std::vector<ContentProblem> problems;
  Validator validator(contentRoot, problems);
  validator.Loader().LoadFile(path);
  return problems;
}

std::vector<ContentProblem> ValidateFile(const std::string& path) {
  return ValidateFile(path, ContentRoot::Get());
}

std::vector<ContentProblem> ValidateAll(const std::string& contentRoot) {
  std::vector<ContentProblem> problems;
  // One validator serves both folders, so the tables are read, and their problems listed, once.
  Validator validator(contentRoot, problems);
  for (const char* folder : {"Resources", "Scenes"})
    for (const std::string& file : JsonFiles(contentRoot, folder))
      validator.Loader().LoadFile(file);
  return problems;
}

}  // namespace engine
