#pragma once
/// TemplateParser: turns one content file's JSON into a Template, reporting every problem with
/// the file, the JSON pointer and the fallback used. Used by TemplateLoader only.
///
/// Design
/// - Two passes. The first reads objects, properties, components and field values (each value
///   checked by its field's declaration). References may point at objects later in the file,
///   so the second pass checks every reference path against the whole parsed tree, nested
///   template instances included, and clears the bad ones.
/// - Nothing fails the whole file except a document of the wrong shape: a bad value keeps its
///   default, an unknown component or a bad child is left out, a missing template becomes an
///   empty object.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Template.h"

namespace engine {

class TemplateLoader;

class TemplateParser {
 public:
  TemplateParser(TemplateLoader& loader, std::string file);

  /// One object tree; `defaultName` names a root that has no "name". False (reported) when the
  /// document is not an object.
  bool ParseTemplate(const nlohmann::json& document, const std::string& defaultName, Template& out);
  /// {"objects": [...]}. False (reported) when the document has no such list.
  bool ParseScene(const nlohmann::json& document, Template& out);
  /// The second pass: checks every reference path of the file.
  void CheckReferences(Template& out);

 private:
  bool ParseObject(const nlohmann::json& j, const std::string& pointer,
                   const std::string& defaultName, ObjectSpec& out);
  void ParseInstanceSource(const nlohmann::json& path, const std::string& pointer, ObjectSpec& out);
  void ParseProperty(const std::string& key, const nlohmann::json& value,
                     const std::string& pointer, ObjectSpec& out);
  void ParseName(const nlohmann::json& value, const std::string& pointer, ObjectSpec& out);
  void ParseTag(const nlohmann::json& value, const std::string& pointer, ObjectSpec& out);
  void ParseLayer(const nlohmann::json& value, const std::string& pointer, ObjectSpec& out);
  void ParseTransform(const nlohmann::json& value, const std::string& pointer, ObjectSpec& out);
  void ParseComponents(const nlohmann::json& value, const std::string& pointer, ObjectSpec& out);
  bool ParseComponent(const nlohmann::json& j, const std::string& pointer, ComponentSpec& out);
  void ParseField(const std::string& key, const nlohmann::json& value, const std::string& pointer,
                  ComponentSpec& out);
  void ParseChildren(const nlohmann::json& value, const std::string& pointer, ObjectSpec& out);
  void Problem(const std::string& pointer, std::string message) const;

  TemplateLoader& loader_;
  std::string file_;
};

}  // namespace engine
