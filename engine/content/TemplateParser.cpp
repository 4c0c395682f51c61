/*
 * Walks a JSON document by recursive descent and fills ObjectSpec and ComponentSpec trees inside a
 * Template that the caller owns. ParseTemplate and ParseScene both go through ParseObject, which
 * settles the instanced template first and then hands each remaining key to ParseProperty;
 * children come back to ParseObject. Each step down extends a JSON pointer string, so a problem
 * can say where its value sits. A false result means the trouble is already reported and the
 * caller drops the element. CheckReferences works on the finished tree, so it must follow one of
 * the two entry points.
 */
#include "engine/content/TemplateParser.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentJson.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/Layers.h"
#include "engine/content/ReferenceCheck.h"
#include "engine/content/Tags.h"
#include "engine/content/TemplateLoader.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kDefaultObjectName = "GameObject";
// Only text for the unknown-key message; keep it in step with the keys that ParseProperty and
// ParseObject accept.
constexpr const char* kObjectKeys =
    "name, tag, layer, active, transform, components, children, template";

// Index of `field` in its type's declaration order.
size_t DeclarationIndex(const ComponentType& type, const FieldInfo* field) {
  const auto& fields = type.Fields();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].get() == field) return i;
  // A field the type does not list gets an index past the end, so it sorts after the declared
  // ones.
  return fields.size();
}

// "Cube/Cube" -> "Cube": the name of an instance whose template is missing.
std::string LastSegment(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Holds the loader by reference, so the loader must outlive the parser. The file name serves only
// to label problems.
TemplateParser::TemplateParser(TemplateLoader& loader, std::string file)
    : loader_(loader), file_(std::move(file)) {}

void TemplateParser::Problem(const std::string& pointer, std::string message) const {
  // With an empty sink the problem is dropped and parsing goes on as usual.
  if (loader_.Sink()) loader_.Sink()(ContentProblem{file_, pointer, std::move(message)});
}

bool TemplateParser::ParseTemplate(const Json& document, const std::string& defaultName,
                                   Template& out) {
  if (!document.is_object()) {
    Problem("", MismatchMessage("an object tree {\"name\": ..., \"components\": [...]}", document,
                                "nothing"));
    return false;
  }
  // The root is added first and filled in place. The reference stays valid because ParseObject
  // never sees the Template and so cannot add roots to it.
  out.MutableRoots().emplace_back();
  return ParseObject(document, "", defaultName, out.MutableRoots().back());
}

bool TemplateParser::ParseScene(const Json& document, Template& out) {
  if (!document.is_object() || !document.contains("objects")) {
    Problem("", MismatchMessage("a scene {\"objects\": [...]}", document, "an empty scene"));
    return false;
  }
  for (const auto& [key, value] : document.items())
    if (key != "objects")
      Problem(PointerAppend("", key),
              "unknown key \"" + key + "\"; ignoring it (a scene has \"objects\")");
  // Indexing a const document by a missing key is undefined in nlohmann::json; the contains()
  // check above rules that out.
  const Json& objects = document["objects"];
  if (!objects.is_array()) {
    Problem("/objects", MismatchMessage("a list of objects", objects, "an empty scene"));
    // A present "objects" of the wrong type still counts as a scene, one with no roots, while a
    // missing key fails the parse.
    return true;
  }
  // Pointers use the index in the source list, not in the result: if entry 0 is a number and is
  // dropped, entry 1 becomes the first root but still reports as "/objects/1".
  for (size_t i = 0; i < objects.size(); ++i) {
    ObjectSpec root;
    if (ParseObject(objects[i], PointerAppend("/objects", i), kDefaultObjectName, root))
      out.MutableRoots().push_back(std::move(root));
  }
  return true;
}

bool TemplateParser::ParseObject(const Json& j, const std::string& pointer,
                                 const std::string& defaultName, ObjectSpec& out) {
  if (!j.is_object()) {
    Problem(pointer, MismatchMessage("an object {\"name\": ..., \"components\": [...]}", j,
                                     "nothing (it is left out)"));
    return false;
  }
  out.pointer = pointer;
  out.name = defaultName;
  // The template comes before the other keys because it overwrites the name. With {"name": "Box",
  // "template": "Cube/Cube"}, "name" iterates first in the default key-sorted JSON object, and
  // handling the template in that loop would lose "Box".
  if (const auto it = j.find("template"); it != j.end())
    ParseInstanceSource(*it, PointerAppend(pointer, "template"), out);
  for (const auto& [key, value] : j.items())
    if (key != "template") ParseProperty(key, value, pointer, out);
  // Bad properties have been reported one by one; none of them costs the object its place in the
  // tree.
  return true;
}

void TemplateParser::ParseInstanceSource(const Json& path, const std::string& pointer,
                                         ObjectSpec& out) {
  if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
    Problem(pointer,
            MismatchMessage("a template path like \"Cube/Cube\"", path, "an empty object"));
    return;
  }
  // Stored even when loading fails below, so the spec still records which template was asked for.
  out.templatePath = TemplateKey(path.get<std::string>());
  std::string why;
  out.source = loader_.LoadNested(out.templatePath, why);
  if (out.source) {
    // An instance starts with the name of the template's root; a "name" key of its own replaces it
    // later.
    out.name = out.source->Root().name;
    return;
  }
  out.name = LastSegment(out.templatePath);
  // These comparisons rely on the exact wording the loader puts in `why`; any other text falls
  // through to the general message. A missing "Cube/Cube" is reported with its file,
  // Resources/Cube/Cube.json.
  if (why == "no such file")
    Problem(pointer, "no template \"" + out.templatePath + "\" (" + TemplateFile(out.templatePath) +
                         " does not exist); using an empty object");
  else if (why == "includes itself")
    Problem(pointer,
            "template \"" + out.templatePath + "\" includes itself; using an empty object");
  else
    Problem(pointer, "template \"" + out.templatePath + "\" could not be read (" + why +
                         "); using an empty object");
}

void TemplateParser::ParseProperty(const std::string& key, const Json& value,
                                   const std::string& pointer, ObjectSpec& out) {
  const std::string at = PointerAppend(pointer, key);
  if (key == "name") {
    ParseName(value, at, out);
  } else if (key == "tag") {
    ParseTag(value, at, out);
  } else if (key == "layer") {
    ParseLayer(value, at, out);
  } else if (key == "active") {
    // Strict about the type: 1 or "true" is reported and leaves the flag unset here.
    if (value.is_boolean())
      out.active = value.get<bool>();
    else
      Problem(at, MismatchMessage("true or false", value,
                                  out.IsInstance() ? "the template's" : "true"));
  } else if (key == "transform") {
    ParseTransform(value, at, out);
  } else if (key == "components") {
    ParseComponents(value, at, out);
  } else if (key == "children") {
    ParseChildren(value, at, out);
  } else {
    Problem(at, "unknown key \"" + key + "\"; ignoring it (an object has " + kObjectKeys + ")");
  }
}

void TemplateParser::ParseName(const Json& value, const std::string& pointer, ObjectSpec& out) {
  // When the value is refused, out.name already holds the default or the template's name, so the
  // message quotes the name that is really kept.
  if (value.is_string())
    out.name = value.get<std::string>();
  else
    Problem(pointer, MismatchMessage("a string", value, "\"" + out.name + "\""));
}

void TemplateParser::ParseTag(const Json& value, const std::string& pointer, ObjectSpec& out) {
  if (!value.is_string()) {
    Problem(pointer,
            MismatchMessage("a tag name", value, out.IsInstance() ? "the template's" : "Untagged"));
    return;
  }
  // The tag is stored before the table is asked, so an unknown one is reported but still reaches
  // the object.
  out.tag = value.get<std::string>();
  if (!loader_.TagTable().Contains(*out.tag))
    Problem(pointer, "unknown tag \"" + *out.tag + "\"; keeping it (add it to tags.json)");
}

void TemplateParser::ParseLayer(const Json& value, const std::string& pointer, ObjectSpec& out) {
  const std::string fallback = out.IsInstance() ? "the template's" : "Default";
  // The range is checked as int64_t before narrowing to int; otherwise 4294967296 could wrap to 0
  // and pass as a valid layer. An integer outside the range, or a fraction, ends in the "a layer
  // name" message below.
  if (value.is_number_integer() && value.get<int64_t>() >= 0 &&
      value.get<int64_t>() < Layers::kMaxLayers) {
    out.layer = value.get<int>();
  } else if (!value.is_string()) {
    Problem(pointer, MismatchMessage("a layer name", value, fallback));
  } else if (int layer = loader_.LayerTable().IndexOf(value.get_ref<const std::string&>());
             layer >= 0) {
    out.layer = layer;
  } else {
    // Only a string can get here, one for which IndexOf gave a negative index. out.layer stays
    // unset, which is what the fallback in the message describes.
    Problem(pointer, "unknown layer " + DumpJson(value) + "; using " + fallback +
                         " (add it to layers.json)");
  }
}

void TemplateParser::ParseTransform(const Json& value, const std::string& pointer,
                                    ObjectSpec& out) {
  const std::string keep = out.IsInstance() ? "the template's" : "";
  if (!value.is_object()) {
    Problem(pointer, MismatchMessage("{\"position\": [x, y, z], \"rotation\": [x, y, z], "
                                     "\"scale\": [x, y, z]}",
                                     value, keep.empty() ? "the identity" : keep));
    return;
  }
  TransformSpec& t = out.transform;
  for (const auto& [key, v] : value.items()) {
    const std::string at = PointerAppend(pointer, key);
    glm::vec3 xyz;
    // Decoded before the key is known, so xyz may hold garbage; it is read only in branches that
    // test `ok`. A known key with a bad value falls to the fourth branch, an unknown key to the
    // last.
    const bool ok = DecodeFloats(v, &xyz[0], 3);
    if (key == "position" && ok) {
      t.position = xyz;
    } else if (key == "rotation" && ok) {
      t.rotation = EulerToQuat(xyz);
    } else if (key == "scale" && ok) {
      t.scale = xyz;
    } else if (key == "position" || key == "rotation" || key == "scale") {
      // Wording for the message only. Nothing is assigned, so a bad scale does not disturb a good
      // position beside it.
      const std::string def = key == "scale" ? "[1,1,1]" : "[0,0,0]";
      Problem(at, MismatchMessage(key == "rotation" ? "Euler degrees [x, y, z]" : "[x, y, z]", v,
                                  keep.empty() ? "the default " + def : keep));
    } else {
      Problem(at, "unknown key \"" + key +
                      "\"; ignoring it (a transform has position, "
                      "rotation, scale)");
    }
  }
}

void TemplateParser::ParseComponents(const Json& value, const std::string& pointer,
                                     ObjectSpec& out) {
  if (!value.is_array()) {
    Problem(pointer, MismatchMessage("a list of components", value, "none"));
    return;
  }
  // Each entry stands alone: a refused one is skipped and the rest keep their order. Two entries
  // of the same type are both kept.
  for (size_t i = 0; i < value.size(); ++i) {
    ComponentSpec node;
    if (ParseComponent(value[i], PointerAppend(pointer, i), node))
      out.components.push_back(std::move(node));
  }
}

bool TemplateParser::ParseComponent(const Json& j, const std::string& pointer, ComponentSpec& out) {
  if (!j.is_object()) {
    Problem(pointer, MismatchMessage("a component {\"type\": \"Name\", ...}", j,
                                     "nothing (it is left out)"));
    return false;
  }
  const auto type = j.find("type");
  if (type == j.end() || !type->is_string()) {
    // Without a "type" the pointer names the component itself; with one of the wrong kind it names
    // the "type" value.
    Problem(type == j.end() ? pointer : PointerAppend(pointer, "type"),
            type == j.end() ? "a component needs a \"type\"; leaving it out"
                            : MismatchMessage("a component type name", *type,
                                              "nothing (the component is left out)"));
    return false;
  }
  // Must be set before the fields are read, since ParseField looks them up through out.type.
  out.type = loader_.Registry().Find(type->get_ref<const std::string&>());
  if (out.type == nullptr) {
    Problem(PointerAppend(pointer, "type"),
            "unknown component type " + DumpJson(*type) + "; leaving the component out");
    return false;
  }
  out.pointer = pointer;
  for (const auto& [key, value] : j.items())
    if (key != "type") ParseField(key, value, pointer, out);
  // Fields arrive in the JSON object's key order and leave in declaration order. For a type
  // declaring "speed" then "axis", the keys come as axis, speed with indexes 1, 0 and are stored
  // as speed, axis.
  std::stable_sort(
      out.fields.begin(), out.fields.end(), [&](const FieldValue& a, const FieldValue& b) {
        return DeclarationIndex(*out.type, a.field) < DeclarationIndex(*out.type, b.field);
      });
  return true;
}

void TemplateParser::ParseField(const std::string& key, const Json& value,
                                const std::string& pointer, ComponentSpec& out) {
  const std::string at = PointerAppend(pointer, key);
  // Taken before the field lookup, so a field that a type declares under the name "enabled" cannot
  // be set from content.
  if (key == "enabled") {
    if (value.is_boolean())
      out.enabled = value.get<bool>();
    else
      Problem(at, MismatchMessage("true or false", value, "true"));
    return;
  }
  const FieldInfo* field = out.type->FindField(key);
  if (field == nullptr) {
    const std::string names = out.type->FieldNames();
    Problem(at, out.type->Name() + " has no field \"" + key + "\"; ignoring it (" +
                    (names.empty() ? "it has no fields" : "fields: " + names) + ")");
    return;
  }
  // The check carries the file, pointer and sink, so problems with the value can be reported from
  // inside it. An empty result adds no entry. A stored entry points at the type's own FieldInfo,
  // so the registered type must outlive the template.
  const FieldCheck check{file_, at, &loader_.Sink(), &out.type->Prototype()};
  if (auto checked = field->Check(value, check)) out.fields.push_back({field, std::move(*checked)});
}

void TemplateParser::ParseChildren(const Json& value, const std::string& pointer, ObjectSpec& out) {
  if (!value.is_array()) {
    Problem(pointer, MismatchMessage("a list of objects", value, "no children"));
    return;
  }
  // Recurses through ParseObject, so a child may itself be an instance or have children. One that
  // is not an object is left out without affecting its siblings.
  for (size_t i = 0; i < value.size(); ++i) {
    ObjectSpec child;
    if (ParseObject(value[i], PointerAppend(pointer, i), kDefaultObjectName, child))
      out.children.push_back(std::move(child));
  }
}

void TemplateParser::CheckReferences(Template& out) {
  CheckReferencePaths(out, loader_.Registry(), loader_.Sink());
}

}  // namespace engine
