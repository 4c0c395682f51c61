#pragma once
/// MaterialLibrary: the shared materials by name. It starts with built-in defaults
/// ("Default", "Unlit", "Particle", "Trail"); the game adds its own in code (Create, Add)
/// or from a content file (LoadFile), and content refers to materials by these names.
///
/// Looking up a missing name with Get logs "Material: [name] not found, using Default" and
/// returns the default material, so a content mistake never leaves a renderer without one.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Material.h"

namespace engine {

class MaterialLibrary {
 public:
  /// Name of the material a renderer gets when none (or a missing one) is given.
  static constexpr const char* kDefault = "Default";
  static constexpr const char* kUnlit = "Unlit";
  static constexpr const char* kParticle = "Particle";
  static constexpr const char* kTrail = "Trail";

  /// A library holding only the built-in materials.
  MaterialLibrary();

  /// The process-wide library that content and renderers use.
  static MaterialLibrary& Shared();

  /// Makes a material and adds it under `name` (replacing one of that name).
  std::shared_ptr<Material> Create(const std::string& name, const Color& color, bool lit = true);
  /// Adds `material` under its name. A material already under that name is replaced in the
  /// library; renderers that hold the old one keep it.
  void Add(std::shared_ptr<Material> material);
  /// The material under `name`, or nullptr.
  std::shared_ptr<Material> Find(const std::string& name) const;
  /// The material under `name`; the default one (and a logged error) when it is missing.
  std::shared_ptr<Material> Get(const std::string& name) const;
  /// The built-in "Default" material.
  std::shared_ptr<Material> Default() const { return defaultMaterial_; }
  bool Contains(const std::string& name) const { return Find(name) != nullptr; }
  /// Every name, sorted.
  std::vector<std::string> Names() const;

  /// Adds the materials of a JSON file {"materials": {"Name": {"color": "#RRGGBB[AA]" or
  /// [r, g, b, a], "texture": "path", "emission": colour, "lit": bool}}}. Problems are logged
  /// with the file and the JSON path; a bad field falls back to its default, an unreadable
  /// file adds nothing. Returns the number of materials added.
  int LoadFile(const std::string& path);

  /// Forgets every added material; only the built-ins remain.
  void Reset();

 private:
  std::map<std::string, std::shared_ptr<Material>> materials_;
  std::shared_ptr<Material> defaultMaterial_;
};

}  // namespace engine
