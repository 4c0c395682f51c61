#pragma once
/// ContentRoot: the folder content files are read from (Resources/, Scenes/, layers.json,
/// tags.json). It defaults to the build's STACKRUNNER_CONTENT_DIR; tests and tools point it
/// elsewhere. Tables loaded from it (layers, tags, templates) reload when it changes.

#include <string>
#include <string_view>

namespace engine {

class ContentRoot {
 public:
  /// The current folder (no trailing slash).
  static const std::string& Get();
  /// Changes the folder; caches built from the old one are dropped on their next use.
  static void Set(std::string root);
  /// Counts the changes, so caches know when to reload.
  static int Generation();
  /// `relative` joined to `root` (an absolute `relative` is returned as it is).
  static std::string Join(const std::string& root, std::string_view relative);
  /// Whether a path written in content stays inside the folder it is read from: relative,
  /// and no `..` segment climbs above the start ("Maps/../Cube" does not climb; "../x",
  /// "Maps/../../x" and "/etc/x" do). Readers refuse a path that leaves.
  static bool Inside(std::string_view relative);
};

}  // namespace engine
