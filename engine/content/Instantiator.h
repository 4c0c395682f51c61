#pragma once
/// Instantiator: builds world objects from a checked Template.
///
/// Design
/// - Everything happens inside one World::AwakeBatch: first every object of the tree is made,
///   with its properties (name, tag, layer, active, local transform) and its components;
///   then every field is set, references included (the whole tree exists by then); only when
///   the batch ends do Awake and OnEnable run, in file order. Hooks therefore see every field
///   and reference set.
/// - An instance of another template builds that template's tree with its own reference scope
///   (its paths are relative to its own root), then applies the instance's overrides on the
///   instanced root: properties, component fields (onto the first component of the same type,
///   or a new component when there is none) and extra children, whose paths are relative to
///   the file that wrote them.
/// - An object made inactive by its file is made inactive before its components are added, so
///   they wait for their Awake until it is activated.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Template;
class Transform;

/// Builds `tpl` (not a scene) under `parent` (the root when null) with its local transform
/// values. nullptr (and an error) when there is no engine or `tpl` is a scene.
GameObject* InstantiateTemplate(const Template& tpl, Transform* parent);
/// The same, then places the new root at a world `position` and `rotation` before any hook runs.
GameObject* InstantiateTemplate(const Template& tpl, Transform* parent, const glm::vec3& position,
                                const glm::quat& rotation);
/// Builds every root of a scene file, in file order; returns them.
std::vector<GameObject*> InstantiateScene(const Template& scene);

}  // namespace engine
