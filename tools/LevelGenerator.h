#pragma once
/// LevelGenerator: a first draft of a level in the track form, for a designer to edit. From a
/// seed, a length of track, the mechanics it may use and a target difficulty it lays out
/// straights joined by alternating turns (a zigzag never runs into itself) and fills them with
/// beats: cubes to pick up, then a challenge of one of the mechanics, with coins beside. It
/// keeps a running estimate of the stack a careful player has, so no wall is taller than what
/// the road gave before it in every lane (but for the one wall a ball is for), and the
/// difficulty decides how far the runner has to steer between beats, how narrow the gaps
/// and how tall the walls are, how long the lava and how fast the barriers turn. The draft
/// still goes through `build-levels`, `validate` and the bots like any other level.

#include <cstdint>
#include <set>
#include <string>

namespace stackrunner::tools {

/// What a draft is made of.
struct GeneratorRequest {
  int map = 1;
  uint32_t seed = 1;
  float length = 300.f;  ///< world units of road before the finish, about
  /// Any of: walls, turns, lava, magnets, barriers, stones, bridges, speed, balls,
  /// checkpoints, ladder (a long climb at the end).
  std::set<std::string> mechanics;
  float difficulty = 0.5f;  ///< 0 (a stroll) .. 1 (for the best players)
  std::string title;
  std::string theme;
};

/// The names GeneratorRequest::mechanics may hold, comma separated.
const char* GeneratorMechanics();

/// The draft, as the text of a track-form file.
std::string GenerateLevel(const GeneratorRequest& request);

}  // namespace stackrunner::tools
