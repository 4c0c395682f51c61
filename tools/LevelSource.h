#pragma once
/// LevelSource: a level in the compact track form (content/levels/mapNN.track), as read by
/// the level tools. A level is a list of straights joined by quarter turns, each straight
/// with the items placed along it by distance (world units from the straight's start) and
/// lane (-2 .. 2, left to right as the runner sees it), and the finish after the last one.
/// docs/LEVELS.md describes the form; ParseLevelSource reads it and reports every mistake
/// with the file and line.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace stackrunner::tools {

/// Number of lanes across the road; lane numbers run from -kLaneReach to kLaneReach.
inline constexpr int kLaneCount = 5;
inline constexpr int kLaneReach = 2;
/// Highest wall the track form allows, in boxes.
inline constexpr int kMaxWallHeight = 12;
/// The most characters a level's title may have: what fits under "LEVEL N" on the home screen.
inline constexpr size_t kMaxTitleLength = 28;

/// One thing placed on a straight.
struct TrackItem {
  enum class Kind {
    Cube,        ///< one cube to pick up in `lane`
    Cubes,       ///< `count` cubes along `lane`, `every` apart
    CubeRow,     ///< one cube in each lane from `laneFrom` to `laneTo`
    Coin,        ///< one coin in `lane`
    Coins,       ///< `count` coins along `lane`, `every` apart
    Gem,         ///< one gem in `lane`
    Magnet,      ///< a magnet pick-up in `lane`
    Wall,        ///< a wall across the road: `heights` per lane (0: a gap), `stone` per lane
    Lava,        ///< a lava strip `length` long over lanes `laneFrom`..`laneTo`
    Bridge,      ///< the road gives way to a bridge `length` long
    Barrier,     ///< a rotating barrier in the middle of the road, a turn per `period` s
    Speed,       ///< a speed zone of kind `speed` (1, 2 or 3)
    CheckPoint,  ///< a checkpoint flag across the road
  };
  Kind kind = Kind::Cube;
  float at = 0.f;  ///< world units from the straight's start
  int line = 0;    ///< line of the source it came from
  int lane = 0;
  int laneFrom = -kLaneReach;
  int laneTo = kLaneReach;
  int count = 1;
  float every = 2.f;
  float length = 0.f;
  float period = 4.f;
  int speed = 1;
  std::array<int, kLaneCount> heights{};  ///< lane -2 first
  std::array<bool, kLaneCount> stone{};   ///< unbreakable ("Ground" layer) boxes per lane

  /// How far along the straight the item reaches past `at` (0 for a point item).
  float Extent() const;
};

/// A turn before a straight.
enum class Turn { None, Left, Right };

/// One straight: the turn that leads into it, its length and what lies on it.
struct Straight {
  Turn turnBefore = Turn::None;
  float length = 0.f;  ///< world units of road after the corner (or after the start)
  int line = 0;
  std::vector<TrackItem> items;  ///< in the order written
};

/// A whole level.
struct LevelSource {
  std::string file;   ///< as given to the parser, for messages
  int map = 0;        ///< the map number N: the template is Maps/MapN
  std::string title;  ///< the level's name, shown under "LEVEL N" on the home screen
  std::string theme;  ///< the theme file it is dressed with (content/themes/NAME.json)
  int seed = 0;       ///< scenery seed (the map number when not given)
  std::vector<Straight> straights;
  bool finish = false;
};

/// A mistake in a source, with where it is.
struct SourceProblem {
  std::string file;
  int line = 0;  ///< 0 for the file as a whole
  std::string message;
  /// "file:line: message".
  std::string ToString() const;
};

/// Reads a level from the text of a track-form file. Every mistake goes to `problems` (the
/// level is still returned with what could be read); an empty `problems` means it is good.
LevelSource ParseLevelSource(const std::string& text, const std::string& file,
                             std::vector<SourceProblem>& problems);

/// The item kind's keyword in the track form ("cubes", "wall"...).
const char* KeywordOf(TrackItem::Kind kind);

}  // namespace stackrunner::tools
