/*
 * Stores shared materials in a map by name and fills it from built-ins, from code and from JSON
 * files. Every route except the built-ins goes through Add, so a later material replaces an
 * earlier one of the same name, while holders of the old pointer keep it. Find reports a missing
 * name as null, and Get turns that into a logged fallback. The fallback is kept in its own
 * pointer, which Reset renews together with the map.
 */
#include "engine/graphics/MaterialLibrary.h"

#include <cassert>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonText.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Writes straight into the map it is given, replacing entries of the same names; Reset passes it a
// map it has just emptied.
void AddBuiltIns(std::map<std::string, std::shared_ptr<Material>>& materials) {
  const auto add = [&](const char* name, const Color& color, bool lit) {
    materials[name] = std::make_shared<Material>(name, color, lit);
  };
  add(MaterialLibrary::kDefault, Color(0.8f, 0.8f, 0.8f, 1.f), true);
  add(MaterialLibrary::kUnlit, kWhite, false);
  // Trails and particles take their colour from their gradients; these only multiply.
  add(MaterialLibrary::kParticle, kWhite, false);
  add(MaterialLibrary::kTrail, kWhite, false);
}

// Reads a colour written as "#RRGGBB[AA]" or [r, g, b(, a)] with channels 0..1.
std::optional<Color> ReadColor(const Json& value) {
  if (value.is_string()) return ParseColor(value.get<std::string>());
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Starting from white leaves alpha at 1 when only three channels are given: [1, 0, 0] becomes
    // opaque red.
    Color c = kWhite;
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return std::nullopt;
      c[static_cast<int>(i)] = value[i].get<float>();
    }
    return c;
  }
  return std::nullopt;
}

// Builds the JSON path shown in log messages. The pointer type escapes slashes inside a name, so
// "Skins/Red" with field "color" gives "/materials/Skins~1Red/color". An empty field stops at the
// material itself.
std::string Pointer(const std::string& name, const char* field) {
  Json::json_pointer p("/materials");
  p /= name;
  if (field[0] != '\0') p /= field;
  return p.to_string();
}

}  // namespace

MaterialLibrary::MaterialLibrary() {
  Reset();
}

MaterialLibrary& MaterialLibrary::Shared() {
  // Built on the first call, and C++ guarantees that this happens once even if threads race to it;
  // later access to the map has no lock.
  static MaterialLibrary library;
  return library;
}

std::shared_ptr<Material> MaterialLibrary::Create(const std::string& name, const Color& color,
                                                  bool lit) {
  auto material = std::make_shared<Material>(name, color, lit);
  Add(material);
  return material;
}

void MaterialLibrary::Add(std::shared_ptr<Material> material) {
  assert(material != nullptr && "MaterialLibrary::Add needs a material");
  assert(!material->name.empty() && "a library material needs a name to be found by");
  // The key is the name at this moment; changing the material's name afterwards does not move its
  // entry.
  materials_[material->name] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) const {
  const auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::Get(const std::string& name) const {
  if (auto found = Find(name)) return found;
  Log::Error("Material: [" + name + "] not found, using " + kDefault);
  // Returns the built-in kept aside by Reset, even if another material has since been added under
  // "Default"; Find would return that newer one.
  return defaultMaterial_;
}

std::vector<std::string> MaterialLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(materials_.size());
  for (const auto& [name, material] : materials_) names.push_back(name);
  return names;
}

// A file that cannot be read, parsed or recognised adds nothing. After that, problems are handled
// per material and per field, so one mistake does not stop the rest from loading.
int MaterialLibrary::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Material: [" + path + "] cannot be read, adding no materials");
    return 0;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Json doc;
  std::string error;
  if (!ParseJsonText(text.str(), doc, error)) {
    Log::Error("Material: [" + path + "] is " + error + ", adding no materials");
    return 0;
  }
  if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_object()) {
    Log::Error("Material: [" + path +
               "] /materials expected an object of materials by name, adding no materials");
    return 0;
  }
  int added = 0;
  for (const auto& [name, fields] : doc["materials"].items()) {
    // The init-capture gives the lambda its own reference to `name`, since a structured binding
    // cannot be captured directly before C++20.
    const auto problem = [&, &name = name](const char* field, const char* expected,
                                           const char* fallback) {
      Log::Error("Material: [" + path + "] " + Pointer(name, field) + " expected " + expected +
                 ", using " + fallback);
    };
    if (!fields.is_object()) {
      problem("", "an object of fields", "no material of that name");
      continue;
    }
    // Content finds a material by its name: one without a name could never be used.
    if (name.empty()) {
      Log::Error("Material: [" + path +
                 "] /materials has a material with an empty name, skipping it");
      continue;
    }
    // Starts with the defaults (white, no texture, no emission, lit), so an absent or bad field
    // simply keeps its default.
    auto material = std::make_shared<Material>(name);
    if (fields.contains("color")) {
      if (auto c = ReadColor(fields["color"]))
        material->color = *c;
      else
        problem("color", "\"#RRGGBB[AA]\" or [r, g, b, a]", "white");
    }
    // Alpha is dropped here. Array channels are not limited to 1, so [2, 1, 0] is kept as a
    // stronger glow.
    if (fields.contains("emission")) {
      if (auto c = ReadColor(fields["emission"]))
        material->emission = glm::vec3(*c);
      else
        problem("emission", "\"#RRGGBB\" or [r, g, b]", "no emission");
    }
    if (fields.contains("texture")) {
      if (fields["texture"].is_string())
        material->texturePath = fields["texture"].get<std::string>();
      else
        problem("texture", "a content path", "no texture");
    }
    if (fields.contains("lit")) {
      if (fields["lit"].is_boolean())
        material->lit = fields["lit"].get<bool>();
      else
        problem("lit", "true or false", "lit");
    }
    for (const auto& [key, value] : fields.items()) {
      if (key != "color" && key != "emission" && key != "texture" && key != "lit")
        Log::Warning("Material: [" + path + "] " + Pointer(name, key.c_str()) +
                     " is not a material field (color, emission, texture, lit), ignoring it");
    }
    Add(std::move(material));
    // Counts materials that had bad fields and ones that replaced an existing name, but not
    // skipped entries.
    ++added;
  }
  return added;
}

void MaterialLibrary::Reset() {
  materials_.clear();
  AddBuiltIns(materials_);
  // Must follow AddBuiltIns: at() throws if "Default" is not in the map. The built-ins are new
  // objects after a reset, so renderers holding earlier ones keep those.
  defaultMaterial_ = materials_.at(kDefault);
}

}  // namespace engine
