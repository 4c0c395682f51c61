/*
 * Keeps the list of tag names and finds a tag by linear search. The project's list lives in one
 * static, stamped with the content root generation it belongs to. Project compares that stamp on
 * every call and reads tags.json again once it differs, so changing the root needs no explicit
 * reset here.
 */
#include "engine/content/Tags.h"

#include <algorithm>

#include "engine/content/ContentJson.h"
#include "engine/content/ContentRoot.h"

namespace engine {
namespace {

constexpr const char* kUntagged = "Untagged";

struct ProjectState {
  Tags tags;
  int generation = -1;
};

ProjectState& State() {
  static ProjectState state;
  return state;
}

}  // namespace

Tags::Tags()
    : names_{kUntagged,    "Respawn", "Finish",        "EditorOnly",
             "MainCamera", "Player",  "GameController"} {}

Tags::Tags(std::vector<std::string> names) : names_(std::move(names)) {
  // Puts "Untagged" in front when it is absent: {"Enemy"} becomes {"Untagged", "Enemy"}.
  // Duplicates stay.
  if (std::find(names_.begin(), names_.end(), kUntagged) == names_.end())
    names_.insert(names_.begin(), kUntagged);
}

Tags Tags::FromFile(const std::string& path, const std::string& file, const ProblemSink& sink) {
  const std::optional<nlohmann::json> list =
      ReadListFile(path, file, sink, "tag names", "the built-in tags");
  if (!list) return Tags();
  const nlohmann::json& doc = *list;
  std::vector<std::string> names;
  for (size_t i = 0; i < doc.size(); ++i) {
    // A bad entry costs only itself: ["Enemy", 5] keeps Enemy and reports /1.
    if (doc[i].is_string() && !doc[i].get_ref<const std::string&>().empty())
      names.push_back(doc[i].get<std::string>());
    else
      ReportProblem(sink, file, PointerAppend("", i),
                    MismatchMessage("a tag name", doc[i], "nothing"));
  }
  return Tags(std::move(names));
}

bool Tags::Contains(std::string_view tag) const {
  return std::find(names_.begin(), names_.end(), tag) != names_.end();
}

const Tags& Tags::Project() {
  ProjectState& state = State();
  if (state.generation != ContentRoot::Generation()) {
    state.generation = ContentRoot::Generation();
    state.tags =
        FromFile(ContentRoot::Join(ContentRoot::Get(), "tags.json"), "tags.json", LogProblems());
  }
  return state.tags;
}

void Tags::SetProject(Tags tags) {
  State().tags = std::move(tags);
  // Stamping the current generation stops the next Project call from replacing this list with the
  // file's.
  State().generation = ContentRoot::Generation();
}

}  // namespace engine
