/*
 * Turns a checked template or scene into live objects in two phases that share one Builder. Build
 * recurses through the object specs, makes objects and components, and queues a Pending entry for
 * each component spec it meets; ApplyFields then plays that queue back. The queue holds plain
 * pointers to specs, scopes and components, so the template must stay unchanged and the Builder
 * alive until it has been played. Both phases run while an AwakeBatch is open.
 */
#include "engine/content/Instantiator.h"

#include <deque>
#include <optional>

#include "engine/Engine.h"
#include "engine/content/ComponentType.h"
#include "engine/content/FieldInfo.h"
#include "engine/content/RefScope.h"
#include "engine/content/Template.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// One override layer on an object: the instance that wrote it and where its paths lead.
struct Override {
  const ObjectSpec* node;
  const RefScope* scope;
};

class Builder {
 public:
  // The scope gets its root only after Build returns. That is early enough, because the paths are
  // first resolved in ApplyFields.
  GameObject* BuildTemplate(const Template& tpl, Transform* parent) {
    RefScope* scope = NewScope();
    GameObject* root = Build(tpl.Root(), parent, scope, {});
    scope->SetRoot(root);
    return root;
  }

  // The scope keeps the address of sceneRoots_, which is still filling up during the loop. By the
  // time ApplyFields looks a path up, the list is complete, so a field may point at a root later
  // in the file.
  std::vector<GameObject*> BuildScene(const Template& scene) {
    sceneScope_ = RefScope::ForScene(&sceneRoots_);
    for (const ObjectSpec& root : scene.Roots())
      sceneRoots_.push_back(Build(root, nullptr, &sceneScope_, {}));
    return sceneRoots_;
  }

  /// Sets every field, in creation order, once the whole tree exists.
  void ApplyFields() {
    // Queue order decides who wins. If a template sets a field to 5 and the instance sets it to 8,
    // both are applied to the same component, the instance's entry last, and 8 stays.
    for (const Pending& p : pending_)
      for (const FieldValue& v : p.node->fields) v.field->Apply(*p.component, v.value, *p.scope);
  }

 private:
  struct Pending {
    Component* component;
    const ComponentSpec* node;
    const RefScope* scope;
  };
  struct Attached {
    const ComponentType* type;
    Component* component;
  };

  RefScope* NewScope() { return &scopes_.emplace_back(); }

  // An instance makes no object itself: it joins the override list and the call moves on to the
  // source's root, until a node without a source is reached. If A instances B and B's root
  // instances C, the list grows from [A] to [B, A]. C's root is then built with B applied first
  // and A last, so the outermost file wins, and its name is the one used.
  GameObject* Build(const ObjectSpec& node, Transform* parent, const RefScope* scope,
                    std::vector<Override> overrides) {
    if (node.source) {
      // The instanced template's tree, with this instance as the innermost override.
      overrides.insert(overrides.begin(), Override{&node, scope});
      RefScope* inner = NewScope();
      GameObject* root = Build(node.source->Root(), parent, inner, std::move(overrides));
      inner->SetRoot(root);
      return root;
    }
    const std::string& name = overrides.empty() ? node.name : overrides.back().node->name;
    GameObject* object = GameObject::Create(name, parent);
    ApplyProperties(*object, node);
    for (const Override& o : overrides) ApplyProperties(*object, *o.node);
    std::vector<Attached> attached;
    AddComponents(*object, node, scope, attached);
    for (const Override& o : overrides) AddComponents(*object, *o.node, o.scope, attached);
    // Template children come before those the instances add. The reference check walks the specs
    // in the same order, so both find the same first child of a given name. Overrides reach only
    // the instanced root, hence the empty list here.
    for (const ObjectSpec& child : node.children) Build(child, object->GetTransform(), scope, {});
    for (const Override& o : overrides)
      for (const ObjectSpec& child : o.node->children)
        Build(child, object->GetTransform(), o.scope, {});
    return object;
  }

  // A value the node leaves out is skipped, so an instance that gives just a position keeps the
  // template's rotation and scale.
  static void ApplyProperties(GameObject& object, const ObjectSpec& node) {
    if (node.tag) object.SetTag(*node.tag);
    if (node.layer) object.SetLayer(*node.layer);
    if (node.active) object.SetActive(*node.active);
    Transform& t = *object.GetTransform();
    if (node.transform.position) t.SetLocalPosition(*node.transform.position);
    if (node.transform.rotation) t.SetLocalRotation(*node.transform.rotation);
    if (node.transform.scale) t.SetLocalScale(*node.transform.scale);
  }

  // Adds the components `node` lists; one whose type is already attached overrides the first
  // of that type instead.
  void AddComponents(GameObject& object, const ObjectSpec& node, const RefScope* scope,
                     std::vector<Attached>& attached) {
    // Components added by this same list count as attached too, so a second entry of one type sets
    // its fields on the first component.
    for (const ComponentSpec& c : node.components) {
      Component* target = nullptr;
      for (const Attached& a : attached)
        if (a.type == c.type) {
          target = a.component;
          break;
        }
      if (target == nullptr) {
        target = object.AttachComponent(c.type->Create());
        attached.push_back({c.type, target});
      }
      if (c.enabled) target->SetEnabled(*c.enabled);
      pending_.push_back({target, &c, scope});
    }
  }

  std::deque<RefScope> scopes_;  // stable addresses for the pending fields
  RefScope sceneScope_;
  std::vector<GameObject*> sceneRoots_;
  std::vector<Pending> pending_;
};

World* CurrentWorld(const Template& tpl) {
  Engine* engine = Engine::Current();
  if (engine == nullptr)
    Log::Error("Content: [" + tpl.File() + "] cannot instantiate without an engine; nothing made");
  return engine ? &engine->GetWorld() : nullptr;
}

GameObject* Instantiate(const Template& tpl, Transform* parent, const glm::vec3* position,
                        const glm::quat* rotation) {
  if (tpl.IsScene() || tpl.Roots().empty()) {
    Log::Error("Content: [" + tpl.File() + "] is a scene, not a template; nothing made");
    return nullptr;
  }
  World* world = CurrentWorld(tpl);
  if (world == nullptr) return nullptr;
  // The batch is declared before the builder and so is destroyed after it, once the fields and the
  // world placement below are in place.
  World::AwakeBatch batch(*world);
  Builder builder;
  GameObject* root = builder.BuildTemplate(tpl, parent);
  builder.ApplyFields();
  // Placement has to follow the build, which gives the root the template's local transform; done
  // earlier, it would be overwritten.
  if (position) root->GetTransform()->SetPosition(*position);
  if (rotation) root->GetTransform()->SetRotation(*rotation);
  return root;
}

}  // namespace

GameObject* InstantiateTemplate(const Template& tpl, Transform* parent) {
  return Instantiate(tpl, parent, nullptr, nullptr);
}

GameObject* InstantiateTemplate(const Template& tpl, Transform* parent, const glm::vec3& position,
                                const glm::quat& rotation) {
  return Instantiate(tpl, parent, &position, &rotation);
}

std::vector<GameObject*> InstantiateScene(const Template& scene) {
  World* world = CurrentWorld(scene);
  if (world == nullptr) return {};
  World::AwakeBatch batch(*world);
  Builder builder;
  std::vector<GameObject*> roots = builder.BuildScene(scene);
  builder.ApplyFields();
  return roots;
}

}  // namespace engine
