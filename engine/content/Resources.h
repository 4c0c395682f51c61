#pragma once
/// Resources: templates by resource path and scenes by name, from the content root.
///
///   GameObject* cube = Resources::Instantiate("Cube/Cube", parent);
///   auto map = Resources::Load("Maps/Map1");         // parsed and checked once, then cached
///   Resources::Instantiate(*map, nullptr, position, rotation);
///
/// Problems in a file are logged once, when it first loads ("Content: [file] pointer: what;
/// using what"); a missing or unreadable file gives nullptr and one error line naming it.
/// Instantiating runs every Awake/OnEnable of the new tree after all its objects, fields and
/// references are set, in file order. The engine installs LoadScene as its scene loader.

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Template.h"

namespace engine {

class GameObject;
class TemplateLoader;
class Transform;

class Resources {
 public:
  /// The content folder (STACKRUNNER_CONTENT_DIR unless changed).
  static const std::string& ContentRoot();
  /// Reads content from `root` from now on; drops every cached file and reloads the layer
  /// and tag tables on their next use.
  static void SetContentRoot(std::string root);

  /// The template at `path` ("Cube/Cube" for Resources/Cube/Cube.json), or nullptr.
  static std::shared_ptr<const Template> Load(const std::string& path);

  /// A new instance of the template at `path` under `parent` (at the root when null), placed
  /// by its own local transform; nullptr when the template cannot be loaded.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  /// The same, placed at a world `position` and `rotation`.
  static GameObject* Instantiate(const std::string& path, Transform* parent,
                                 const glm::vec3& position, const glm::quat& rotation);
  static GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr);
  static GameObject* Instantiate(const Template& tpl, Transform* parent, const glm::vec3& position,
                                 const glm::quat& rotation);

  /// Builds content/Scenes/NAME.json into the current world; false (logged) when the scene
  /// cannot be loaded. This is the engine's SceneManager loader.
  static bool LoadScene(const std::string& name);

  /// Forgets every cached file (the next Load reads it again).
  static void ClearCache();
  /// The loader behind the facade (logging its problems).
  static TemplateLoader& Loader();
};

}  // namespace engine
