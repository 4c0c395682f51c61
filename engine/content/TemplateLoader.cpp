/*
 * Turns content files into parsed, checked templates and caches the successful ones, with
 * templates and scenes kept apart. A request is reduced to a key without its .json ending, looked
 * up in the cache, and only on a miss read and parsed. The parser is given this loader, and nested
 * templates come in through LoadNested while the outer one is still being parsed. The set of keys
 * in progress is shared by that whole chain and stops cycles and excessive depth.
 */
#include "engine/content/TemplateLoader.h"

#include <filesystem>

#include "engine/content/ContentJson.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Layers.h"
#include "engine/content/Tags.h"
#include "engine/content/TemplateParser.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kResources = "Resources/";
constexpr std::string_view kScenes = "Scenes/";
constexpr std::string_view kJson = ".json";
constexpr size_t kMaxTemplateNesting = 64;

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string StripJson(std::string_view path) {
  if (EndsWith(path, kJson)) path.remove_suffix(kJson.size());
  return std::string(path);
}

// "Resources/Cube/Cube.json" -> "Cube": the default name of a template's root.
std::string Stem(const std::string& file) {
  return std::filesystem::path(file).stem().string();
}

}  // namespace

std::string TemplateKey(std::string_view path) {
  return StripJson(path);
}

std::string TemplateFile(std::string_view key) {
  return std::string(kResources) + std::string(key) + std::string(kJson);
}

// Takes the name with or without its ending: "Main" and "Main.json" both give "Scenes/Main.json".
// TemplateFile instead expects a key that is already stripped.
std::string SceneFile(std::string_view name) {
  return std::string(kScenes) + StripJson(name) + std::string(kJson);
}

TemplateLoader::TemplateLoader(std::string contentRoot, ProblemSink sink,
                               const ComponentRegistry& registry, const Layers* layers,
                               const Tags* tags)
    : root_(std::move(contentRoot)),
      sink_(std::move(sink)),
      registry_(registry),
      layers_(layers),
      tags_(tags) {}

const Layers& TemplateLoader::LayerTable() const {
  // A table passed to the constructor wins and must outlive the loader. Otherwise the project
  // table is fetched on each call, so a replaced table is picked up.
  return layers_ ? *layers_ : Layers::Project();
}

const Tags& TemplateLoader::TagTable() const {
  return tags_ ? *tags_ : Tags::Project();
}

void TemplateLoader::Clear() {
  templates_.clear();
  scenes_.clear();
}

bool TemplateLoader::ReadContentDocument(const std::string& file, Json& out, std::string& why,
                                         bool reportMissing) {
  // A path outside the folder is reported below even when reportMissing is false, so callers add a
  // report of their own only for a missing file.
  if (ContentRoot::Inside(file)) return ReadDocument(file, out, why, reportMissing);
  why = "the path leaves the content folder";
  if (sink_) sink_(ContentProblem{file, "", why});
  return false;
}

bool TemplateLoader::ReadDocument(const std::string& file, Json& out, std::string& why,
                                  bool reportMissing) {
  if (ReadJsonFile(ContentRoot::Join(root_, file), out, why)) return true;
  // The reason is matched as text, here and in LoadTemplate, so the wording from ReadJsonFile must
  // stay in step with both.
  const bool missing = why == "no such file";
  if ((reportMissing || !missing) && sink_) sink_(ContentProblem{file, "", why});
  return false;
}

std::shared_ptr<const Template> TemplateLoader::LoadTemplate(std::string_view path) {
  std::string why;
  auto result = ReadTemplate(TemplateKey(path), why);
  // ReadTemplate keeps quiet about a missing file, so it is reported here. Other read failures
  // have already reached the sink and would appear twice.
  if (!result && why == "no such file" && sink_)
    sink_(ContentProblem{TemplateFile(TemplateKey(path)), "", why});
  return result;
}

std::shared_ptr<const Template> TemplateLoader::LoadNested(std::string_view path,
                                                           std::string& why) {
  const std::string key = TemplateKey(path);
  // A key in this set is an ancestor of the request: if A includes B and B includes A, the second
  // A stops here. It is not cached yet, so ReadTemplate would parse it again without end.
  if (loading_.count(key) != 0) {
    why = "includes itself";
    return nullptr;
  }
  // Each template in the chain is parsed inside the one that includes it.
  if (loading_.size() >= kMaxTemplateNesting) {
    why = "templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep";
    return nullptr;
  }
  return ReadTemplate(key, why);
}

std::shared_ptr<const Template> TemplateLoader::ReadTemplate(const std::string& key,
                                                             std::string& why) {
  if (auto it = templates_.find(key); it != templates_.end()) return it->second;
  const std::string file = TemplateFile(key);
  Json doc;
  if (!ReadContentDocument(file, doc, why, /*reportMissing=*/false)) return nullptr;
  // The key must be present for exactly the length of the parse. Left behind after a failure, it
  // would make later nested requests look like cycles.
  loading_.insert(key);
  auto parsed = Parse(doc, file, /*scene=*/false);
  loading_.erase(key);
  if (!parsed) {
    why = "not a template";
    return nullptr;
  }
  templates_.emplace(key, parsed);
  return parsed;
}

std::shared_ptr<const Template> TemplateLoader::LoadScene(std::string_view name) {
  const std::string key = StripJson(name);
  if (auto it = scenes_.find(key); it != scenes_.end()) return it->second;
  return ReadScene(key);
}

std::shared_ptr<const Template> TemplateLoader::ReadScene(const std::string& name) {
  const std::string file = SceneFile(name);
  Json doc;
  std::string why;
  if (!ReadContentDocument(file, doc, why, /*reportMissing=*/true)) return nullptr;
  auto parsed = Parse(doc, file, /*scene=*/true);
  // Only successes are cached, so a scene that failed is read again on the next request.
  if (parsed) scenes_.emplace(name, parsed);
  return parsed;
}

std::shared_ptr<const Template> TemplateLoader::LoadFile(const std::string& file) {
  std::string relative = file;
  const std::string prefix = root_ + "/";
  // With root "content", "content/Resources/Cube/Cube.json" loses its prefix here and then loads
  // under the key "Cube/Cube", sharing the cache with LoadTemplate.
  if (relative.rfind(prefix, 0) == 0) relative = relative.substr(prefix.size());
  const std::string_view view(relative);
  if (view.substr(0, kResources.size()) == kResources && EndsWith(view, kJson))
    return LoadTemplate(view.substr(kResources.size()));
  if (view.substr(0, kScenes.size()) == kScenes && EndsWith(view, kJson))
    return LoadScene(view.substr(kScenes.size()));
  Json doc;
  std::string why;
  if (!ReadDocument(relative, doc, why, /*reportMissing=*/true)) return nullptr;
  // A file elsewhere is parsed afresh each time and never cached; an "objects" member marks it as
  // a scene.
  return Parse(doc, relative, doc.is_object() && doc.contains("objects"));
}

std::shared_ptr<const Template> TemplateLoader::Parse(const Json& document, const std::string& file,
                                                      bool scene) {
  auto out = std::make_shared<Template>(file, scene);
  TemplateParser parser(*this, file);
  const bool ok =
      scene ? parser.ParseScene(document, *out) : parser.ParseTemplate(document, Stem(file), *out);
  if (!ok) return nullptr;
  // This needs the finished tree, because a path may name an object that comes later in the file.
  parser.CheckReferences(*out);
  return out;
}

}  // namespace engine
