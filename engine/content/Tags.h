#pragma once
/// Tags: the tags content may give objects. An unknown tag in a file is reported (the object
/// keeps it: code comparing tags still works, the author just gets told).
///
/// The project's list is content/tags.json under the content root (a JSON list of names),
/// read on first use; without that file the built-in list applies. "Untagged" is always known.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblem.h"

namespace engine {

class Tags {
 public:
  /// The built-in list: Untagged, Respawn, Finish, EditorOnly, MainCamera, Player,
  /// GameController.
  Tags();
  explicit Tags(std::vector<std::string> names);
  /// The list in `path` (`file` names it in problems); the built-in list when the file is
  /// missing (silently) or bad (reported).
  static Tags FromFile(const std::string& path, const std::string& file, const ProblemSink& sink);

  bool Contains(std::string_view tag) const;
  const std::vector<std::string>& Names() const { return names_; }

  /// The project's list (reloaded when the content root changes).
  static const Tags& Project();
  /// Replaces the project's list until the content root changes (tests, tools).
  static void SetProject(Tags tags);
  static bool IsKnown(std::string_view tag) { return Project().Contains(tag); }

 private:
  std::vector<std::string> names_;
};

}  // namespace engine
