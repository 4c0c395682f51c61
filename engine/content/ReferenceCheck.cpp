/*
 * Resolves reference paths against object specs instead of live objects, and sets those that fail
 * to null in place. Walk finds the reference fields, CheckValue takes single values and lists
 * apart, and CheckPath looks up the object and then tests the ":Type" part against what the field
 * accepts. The lookup has to follow the same order and naming rules as Builder and RefScope, or a
 * path could pass here and lead somewhere else once the objects exist.
 */
#include "engine/content/ReferenceCheck.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentJson.h"
#include "engine/content/RefScope.h"
#include "engine/content/Template.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The children and components of a file's object in the order an instance gets them: an
// instanced template's own first, then the ones the instance adds.
template <class F>
void ForEachChild(const ObjectSpec& node, F&& f) {
  if (node.source) ForEachChild(node.source->Root(), f);
  for (const ObjectSpec& child : node.children) f(child);
}

template <class F>
void ForEachComponent(const ObjectSpec& node, F&& f) {
  if (node.source) ForEachComponent(node.source->Root(), f);
  for (const ComponentSpec& c : node.components) f(c);
}

// ForEachChild cannot stop early, so the test on found keeps the first match when several children
// share the name.
const ObjectSpec* ChildNamed(const ObjectSpec& node, std::string_view name) {
  const ObjectSpec* found = nullptr;
  ForEachChild(node, [&](const ObjectSpec& c) {
    if (found == nullptr && c.name == name) found = &c;
  });
  return found;
}

// Takes one name per round: "Body/Trail" looks up "Body", then "Trail" below it. With no slash
// left, substr takes the whole rest and the loop ends after that step.
const ObjectSpec* Below(const ObjectSpec* node, std::string_view rest) {
  while (node != nullptr && !rest.empty()) {
    const size_t slash = rest.find('/');
    node = ChildNamed(*node, rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return node;
}

// Keeps references to the file, the registry and the sink, so it must not outlive them.
class Checker {
 public:
  Checker(const Template& file, const ComponentRegistry& registry, const ProblemSink& sink)
      : file_(file), registry_(registry), sink_(sink) {}

  // Goes through the components and children written in this file and does not enter node.source.
  // Fields an instance overrides are written in this file, so they are covered.
  void Walk(ObjectSpec& node) {
    for (ComponentSpec& c : node.components)
      for (FieldValue& v : c.fields)
        if (const RefInfo* info = v.field->Reference())
          CheckValue(v.value, *info, PointerAppend(c.pointer, v.field->Name()));
    for (ObjectSpec& child : node.children) Walk(child);
  }

 private:
  // A bad list item becomes null but is not removed, so the other items keep their positions.
  // Values that are not strings are left as they are.
  void CheckValue(Json& value, const RefInfo& info, const std::string& pointer) {
    if (!info.list) {
      if (value.is_string() && !CheckPath(value.get<std::string>(), info, pointer)) value = nullptr;
      return;
    }
    for (size_t i = 0; i < value.size(); ++i)
      if (value[i].is_string() &&
          !CheckPath(value[i].get<std::string>(), info, PointerAppend(pointer, i)))
        value[i] = nullptr;
  }

  bool CheckPath(const std::string& text, const RefInfo& info, const std::string& pointer) {
    // Only a wholly empty text passes without a lookup. ":Spinner" has an empty object part but
    // goes on, and in a template it means the root.
    if (text.empty()) return true;
    const RefPath path = SplitRefPath(text);
    const ObjectSpec* target = FindObject(path.object);
    if (target == nullptr)
      return Fail(pointer, "no object at \"" + path.object + "\" in " + file_.File());
    if (info.target == RefInfo::Target::GameObject && !path.type.empty())
      return Fail(pointer, "\"" + text + "\": a reference to an object takes no \":Type\"");
    // Fail returns false, so it is reached, and reports, only when neither of the accepted forms
    // matches.
    if (info.target == RefInfo::Target::Transform)
      return path.type.empty() || path.type == "Transform" ||
             Fail(pointer, "\"" + text + "\": a reference to a Transform takes no \":Type\"");
    if (info.target == RefInfo::Target::Component)
      return CheckComponent(*target, path, text, info, pointer);
    return true;
  }

  // Two flags choose the message. Take "Body:Spinner" in a field that wants a TrailRenderer: if
  // Body has a Spinner, named is set but accepted is not, and the message says it is a Spinner,
  // not a TrailRenderer. If Body has none, named stays false and the message says that the object
  // has no Spinner.
  bool CheckComponent(const ObjectSpec& target, const RefPath& path, const std::string& text,
                      const RefInfo& info, const std::string& pointer) {
    if (!path.type.empty() && path.type != "Transform" && registry_.Find(path.type) == nullptr)
      return Fail(pointer, "unknown component type \"" + path.type + "\" in \"" + text + "\"");
    bool named = false;
    bool accepted = false;
    // Without a type in the path each component is a candidate, and one accepted candidate is
    // enough.
    const auto consider = [&](std::string_view name, const Component& prototype) {
      if (!path.type.empty() && name != path.type) return;
      named = true;
      accepted = accepted || info.accepts(prototype);
    };
    // Specs keep the transform apart from the component list, so a default-made Transform stands
    // in for it and is offered separately.
    static const Transform kTransform;
    consider("Transform", kTransform);
    ForEachComponent(
        target, [&](const ComponentSpec& c) { consider(c.type->Name(), c.type->Prototype()); });
    if (accepted) return true;
    const std::string objectName = path.object.empty() ? "." : path.object;
    if (path.type.empty() || !named)
      return Fail(pointer, "object \"" + objectName + "\" has no " +
                               (path.type.empty() ? TargetName(info) : path.type));
    return Fail(pointer, "\"" + text + "\" is a " + path.type + ", not a " + TargetName(info));
  }

  // The registry's name comes first; Transform has its own fallback, and the last text covers a
  // type the registry does not have.
  std::string TargetName(const RefInfo& info) const {
    if (const ComponentType* type = registry_.Find(info.type)) return type->Name();
    if (info.type == std::type_index(typeid(Transform))) return "Transform";
    return "component of the field's type";
  }

  // Follows RefScope::FindObject step by step, on specs. In a scene the first root of that name
  // decides, even if the rest of the path is missing below it.
  const ObjectSpec* FindObject(std::string_view path) const {
    const auto& roots = file_.Roots();
    if (!file_.IsScene()) {
      if (roots.empty()) return nullptr;
      return (path.empty() || path == ".") ? &roots.front() : Below(&roots.front(), path);
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const ObjectSpec& root : roots)
      if (root.name == first)
        return Below(&root,
                     slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1));
    return nullptr;
  }

  // Returns false even without a sink, so a caller can return its result directly and CheckValue
  // still clears the bad path.
  bool Fail(const std::string& pointer, const std::string& what) const {
    if (sink_) sink_(ContentProblem{file_.File(), pointer, what + "; using an empty reference"});
    return false;
  }

  const Template& file_;
  const ComponentRegistry& registry_;
  const ProblemSink& sink_;
};

}  // namespace

void CheckReferencePaths(Template& file, const ComponentRegistry& registry,
                         const ProblemSink& sink) {
  Checker checker(file, registry, sink);
  for (ObjectSpec& root : file.MutableRoots()) checker.Walk(root);
}

}  // namespace engine
