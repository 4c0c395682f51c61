#pragma once
/// ContentCheck: everything the game would trip over in a content folder, found before a
/// player does. On top of the engine's own checks of every file (engine ValidateAll: JSON,
/// component types and fields, tags and layers, reference paths) it builds every scene,
/// template and map, hooks off, and looks at what the game expects of them:
/// - tags and layers the game uses are in tags.json and layers.json;
/// - the templates the game loads by path exist, and maps 1 .. maxLevelNumber (at least 3);
/// - the loading scene has its bar "ImageFill" and the five managers; the sound player has
///   every clip it plays (three cube clips, two coin clips);
/// - the gameplay screen has ten cube icons and as many flag widgets as the map with the most
///   checkpoints needs;
/// - every runner has its parts, three pop-up texts and a look for every skin (as many as
///   "SkinOwn" has places), and the skin shop and win panel one entry per skin;
/// - every map has one runner, a path, its flags under one parent with CheckPointMark in
///   order (one mark per flag, each at that flag's own way-point), a finish line, the 20
///   ladder steps and the end;
/// - the track-form levels build without mistakes and the committed maps are what they give.

#include <string>
#include <vector>

namespace stackrunner::tools {

/// One finding: the file, where in it (a JSON pointer or an object path), what is wrong.
struct CheckProblem {
  std::string file;
  std::string where;
  std::string message;
  bool warning = false;  ///< the game copes, but it is probably not what was meant
  /// "file: where: message" (with "warning: " in front for a warning).
  std::string ToString() const;
};

/// Checks the content folder `contentRoot` (the current engine's Resources are pointed at it
/// for the check). The game's component types must be registered first.
std::vector<CheckProblem> CheckContent(const std::string& contentRoot);

/// Number of skins: the places of the first-launch "SkinOwn" array.
int SkinCount();

}  // namespace stackrunner::tools
