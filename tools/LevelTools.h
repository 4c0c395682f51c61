#pragma once
/// LevelTools: builds every level of a folder of track-form sources into map templates, for
/// `stackrunner-cli build-levels` and for the content check, which also makes sure the
/// committed maps are what their sources give.

#include <string>
#include <vector>

#include "tools/LevelSource.h"
#include "tools/MapBuilder.h"

namespace stackrunner::tools {

/// One level: its source, the map file it makes and that file's text.
struct BuiltLevel {
  LevelSource source;
  std::string sourcePath;  ///< as found, e.g. "content/levels/map03.track"
  std::string mapPath;     ///< "<content>/Resources/Maps/MapN.json"
  std::string text;        ///< the generated file, header included
  MapLayout layout;
};

/// The folder of the track-form sources under a content root: `root`/levels.
std::string LevelsFolder(const std::string& contentRoot);

/// Reads and builds every "*.track" file of `levelsDir` (in name order) for the content
/// root `contentRoot` (the runner template is read from it), in map order, followed by the
/// pieces the maps place that are generated too (the wall columns Maps/Pieces/Walls/* and the
/// ladder Maps/Pieces/Ladder; their map number is 0). Problems of any
/// level go to `problems`. Two sources for one map number are a problem.
std::vector<BuiltLevel> BuildLevels(const std::string& levelsDir, const std::string& contentRoot,
                                    std::vector<SourceProblem>& problems);

/// The first line of every generated map, naming its source.
std::string GeneratedHeader(const std::string& sourceName);

/// The whole text of a file, or "" (and false) when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace stackrunner::tools
