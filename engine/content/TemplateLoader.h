#pragma once
/// TemplateLoader: reads template and scene files under a content root, checks them and keeps
/// each parsed file (shared by every instance of it). Problems go to its sink: Resources' loader
/// logs them, a validation loader collects them.
///
/// Names: LoadTemplate("Cube/Cube") reads <root>/Resources/Cube/Cube.json; LoadScene("Loading")
/// reads <root>/Scenes/Loading.json. A template file names its root after itself unless the
/// file gives a name. Files may contain // comments.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ContentProblem.h"
#include "engine/content/Template.h"

namespace engine {

class ComponentRegistry;
class Layers;
class Tags;

class TemplateLoader {
 public:
  /// A loader over `contentRoot`. Without `layers` / `tags` it uses the project's tables.
  TemplateLoader(std::string contentRoot, ProblemSink sink, const ComponentRegistry& registry,
                 const Layers* layers = nullptr, const Tags* tags = nullptr);

  /// The template at a resource path ("Cube/Cube"; a ".json" ending is allowed); cached.
  /// nullptr, with one problem naming the file, when it is missing or not a template.
  std::shared_ptr<const Template> LoadTemplate(std::string_view path);
  /// The scene called `name`; cached. nullptr (with one problem) when missing or bad.
  std::shared_ptr<const Template> LoadScene(std::string_view name);
  /// A file by its path relative to the content root ("Resources/Cube/Cube.json",
  /// "Scenes/Loading.json") or absolute; a file with an "objects" list is a scene.
  std::shared_ptr<const Template> LoadFile(const std::string& file);
  /// Parses a document in memory; `file` names it in problems (tests, tools). Not cached.
  std::shared_ptr<const Template> Parse(const nlohmann::json& document, const std::string& file,
                                        bool scene);

  /// A template instanced from another file: nullptr and the reason in `why` when it cannot
  /// be used (missing, unreadable, or including itself).
  std::shared_ptr<const Template> LoadNested(std::string_view path, std::string& why);

  /// Forgets every cached file.
  void Clear();

  const std::string& Root() const { return root_; }
  const ComponentRegistry& Registry() const { return registry_; }
  const Layers& LayerTable() const;
  const Tags& TagTable() const;
  const ProblemSink& Sink() const { return sink_; }

 private:
  std::shared_ptr<const Template> ReadTemplate(const std::string& key, std::string& why);
  std::shared_ptr<const Template> ReadScene(const std::string& name);
  bool ReadDocument(const std::string& file, nlohmann::json& out, std::string& why,
                    bool reportMissing);
  // ReadDocument for a path written in content: refused when it leaves the content folder.
  bool ReadContentDocument(const std::string& file, nlohmann::json& out, std::string& why,
                           bool reportMissing);

  std::string root_;
  ProblemSink sink_;
  const ComponentRegistry& registry_;
  const Layers* layers_;
  const Tags* tags_;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates_;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> scenes_;
  std::set<std::string, std::less<>> loading_;  // templates being read: cycle detection
};

/// The resource path of a template ("Cube/Cube.json" -> "Cube/Cube").
std::string TemplateKey(std::string_view path);
/// The file of a template relative to the content root ("Resources/Cube/Cube.json").
std::string TemplateFile(std::string_view key);
/// The file of a scene relative to the content root ("Scenes/Loading.json").
std::string SceneFile(std::string_view name);

}  // namespace engine
