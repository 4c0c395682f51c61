/*
 * Holds layer names in a list whose positions are the layer numbers, and turns names into numbers
 * and bit masks. The project's table sits in one static state together with the content root
 * generation it belongs to, and lookups by way of Project compare that generation first.
 */
#include "engine/content/Layers.h"

#include "engine/content/ContentJson.h"
#include "engine/content/ContentRoot.h"

namespace engine {
namespace {

struct ProjectState {
  Layers layers;
  int generation = -1;
};

ProjectState& State() {
  static ProjectState state;
  return state;
}

}  // namespace

Layers::Layers() : names_{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"} {}

Layers::Layers(std::vector<std::string> names) : names_(std::move(names)) {
  if (names_.size() > kMaxLayers) names_.resize(kMaxLayers);
}

Layers Layers::FromFile(const std::string& path, const std::string& file, const ProblemSink& sink) {
  const std::optional<nlohmann::json> list =
      ReadListFile(path, file, sink, "layer names", "the built-in layers");
  if (!list) return Layers();
  const nlohmann::json& doc = *list;
  std::vector<std::string> names;
  for (size_t i = 0; i < doc.size(); ++i) {
    const std::string pointer = PointerAppend("", i);
    if (i >= kMaxLayers) {
      ReportProblem(sink, file, pointer, "at most 32 layers; ignoring the rest");
      break;
    }
    // A bad entry still takes up its slot with an empty name, so later numbers do not shift: in
    // ["Default", 7, "Ground"], Ground stays layer 2.
    std::string name = doc[i].is_string() ? doc[i].get<std::string>() : std::string();
    if (!doc[i].is_string())
      ReportProblem(sink, file, pointer, MismatchMessage("a layer name", doc[i], "no name"));
    for (const std::string& earlier : names)
      if (!name.empty() && earlier == name) {
        ReportProblem(sink, file, pointer, "layer \"" + name + "\" is listed twice; using no name");
        name.clear();
      }
    names.push_back(std::move(name));
  }
  return Layers(std::move(names));
}

int Layers::IndexOf(std::string_view name) const {
  // Unused slots are stored as empty names; without this test an empty name would match the first
  // of them, slot 3 in the built-in table.
  if (name.empty()) return -1;
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& Layers::NameOf(int layer) const {
  static const std::string kNone;
  if (layer < 0 || layer >= static_cast<int>(names_.size())) return kNone;
  return names_[layer];
}

const Layers& Layers::Project() {
  ProjectState& state = State();
  if (state.generation != ContentRoot::Generation()) {
    // The generation is noted whatever the read gives, so a bad file is reported once and not
    // again on each lookup.
    state.generation = ContentRoot::Generation();
    state.layers = FromFile(ContentRoot::Join(ContentRoot::Get(), "layers.json"), "layers.json",
                            LogProblems());
  }
  return state.layers;
}

void Layers::SetProject(Layers layers) {
  // Stamping the table with the current generation below keeps Project from loading the file over
  // it.
  State().layers = std::move(layers);
  State().generation = ContentRoot::Generation();
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // With the built-in table, Water is 4 and UI is 5, so the two give 16 + 32 = 48. The unsigned
    // 1 keeps the shift valid for layer 31.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
