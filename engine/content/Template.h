#pragma once
/// Template: a content file parsed and checked, ready to instantiate any number of times. A
/// template file (content/Resources/PATH.json) holds one object tree; a scene file
/// (content/Scenes/NAME.json) holds a list of root objects.
///
/// Every value here has already been checked: bad values were reported when the file loaded
/// and replaced by their fallbacks, so instantiating never reports anything.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class ComponentType;
class FieldInfo;
class Template;

/// One field value of a component in a file.
struct FieldValue {
  const FieldInfo* field = nullptr;
  nlohmann::json value;  ///< checked; reference paths checked against the file's objects
};

/// One component of an object in a file.
struct ComponentSpec {
  const ComponentType* type = nullptr;
  std::optional<bool> enabled;
  std::vector<FieldValue> fields;  ///< in the type's declaration order
  std::string pointer;             ///< where it is in its file ("/children/0/components/1")
};

/// Local transform values given in a file (unset ones keep the object's own).
struct TransformSpec {
  std::optional<glm::vec3> position;
  std::optional<glm::quat> rotation;
  std::optional<glm::vec3> scale;
};

/// One object of a file: an object of its own, or an instance of another template with
/// overrides (its name, properties, extra or overriding components and extra children).
struct ObjectSpec {
  std::string name;  ///< for an instance: the override, else the instanced root's name
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  TransformSpec transform;
  std::vector<ComponentSpec> components;
  std::vector<ObjectSpec> children;
  std::string templatePath;                ///< "Cube/Cube" for an instance, else ""
  std::shared_ptr<const Template> source;  ///< the instanced template; null if it is missing
  std::string pointer;                     ///< where it is in its file

  bool IsInstance() const { return !templatePath.empty(); }
};

class Template {
 public:
  Template(std::string file, bool scene) : file_(std::move(file)), scene_(scene) {}

  /// The file it came from, relative to the content root ("Resources/Cube/Cube.json").
  const std::string& File() const { return file_; }
  bool IsScene() const { return scene_; }
  /// The root objects: exactly one for a template, the scene's roots in file order.
  const std::vector<ObjectSpec>& Roots() const { return roots_; }
  /// The root object of a template.
  const ObjectSpec& Root() const { return roots_.front(); }
  /// How many objects one instantiation makes (nested instances included).
  size_t ObjectCount() const;

  /// For the loader that fills it.
  std::vector<ObjectSpec>& MutableRoots() { return roots_; }

 private:
  std::string file_;
  bool scene_;
  std::vector<ObjectSpec> roots_;
};

}  // namespace engine
