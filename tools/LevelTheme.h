#pragma once
/// LevelTheme: the look of a level's world, read from a theme file (content/themes/NAME.json)
/// that a level names with `theme NAME`. The map builder dresses the map with it: the sky,
/// fog and light (a SceneLook on the map's Environment), the road, rail and ground materials,
/// and the scenery pieces scattered beside the track. A theme file also carries its own
/// materials ("materials", as in content/materials.json), which the game loads at start
/// with the shared ones. Nothing in the code knows any theme by name: a new theme is a new
/// file. docs/LEVELS.md describes the file.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "tools/LevelSource.h"

namespace stackrunner::tools {

/// A scenery piece a theme scatters: a template under Maps/Scenery, how often it is picked
/// (relative to the other pieces) and the ground it covers (its radius, world units).
struct SceneryPiece {
  std::string piece;
  float weight = 1.f;
  float radius = 1.f;
};

struct LevelTheme {
  std::string name;  ///< the file's name without ".json"; empty: the default look
  nlohmann::ordered_json look = nlohmann::ordered_json::object();  ///< SceneLook fields
  std::string road = "Track/Road";                                 ///< material of the road pieces
  std::string rail = "Track/Rail";    ///< material of the rails along the edges
  std::string ground = "Track/Sea";   ///< material of the plane under everything
  float groundHeight = -1.2f;         ///< the plane's height (the road's top is 0)
  float sceneryNear = 9.f;            ///< scenery lies this far from the centre line at least
  float sceneryFar = 26.f;            ///< and at most, world units
  glm::vec2 sceneryGap{9.f, 16.f};    ///< distance along the track between pieces, min and max
  std::vector<SceneryPiece> scenery;  ///< none: a bare ground
};

/// The theme files' folder under a content root: `root`/themes.
std::string ThemesFolder(const std::string& contentRoot);

/// Reads theme `name` from `contentRoot`/themes/`name`.json. Problems (a missing file, an
/// unknown key, a look field SceneLook does not have, a material or scenery piece that does
/// not exist, a road that does not stand out from the hazards on it) go to `problems`, each
/// naming the file and the field; what was good is kept.
LevelTheme ReadLevelTheme(const std::string& contentRoot, const std::string& name,
                          std::vector<SourceProblem>& problems);

/// Contrast ratio of two colours (1 for equal, 21 for black on white), from their relative
/// luminance as the web's accessibility guidelines define it.
float ContrastRatio(const glm::vec3& a, const glm::vec3& b);

}  // namespace stackrunner::tools
