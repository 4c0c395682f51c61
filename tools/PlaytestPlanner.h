#pragma once
/// PlaytestPlanner: the playtest bot's plan. Given the rows ahead (what each row does per lane
/// and how many lanes can be crossed before it) and where the runner starts (the lanes it can
/// reach at the first row, its stack, the balls and extra cubes it may use), it picks one of
/// the five lanes per row so that the runner survives with as few extra cubes and balls as it
/// can, then keeps the most cubes, then the most coins. From one frame to the next it keeps
/// the work of the rows that did not change; the plan is the same as one made afresh.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace stackrunner::tools::playtest {

inline constexpr int kLanes = 5;      ///< lanes across the road, index 2 the centre
inline constexpr int kMaxStack = 21;  ///< the most cubes a stack holds

/// What a thing on the road is, to the bot.
enum class Kind { Cube, Coin, Gem, Magnet, Wall, Lava, Barrier, Turn, Finish };

/// A thing as the plan sees it: what it does in each lane, and nothing about where it is (so
/// that it stays the same while the runner comes closer).
struct EventKey {
  uint8_t kind = 0;
  uint8_t touch = 0;  ///< bit per lane: the lane meets the thing (cubes, coins, lava)
  uint8_t hit = 0;    ///< bit per lane: a barrier's arm sweeps the lane
  uint8_t unused = 0;
  int32_t lavaTicks = 0;                  ///< lava: cubes it burns (entry and each half second)
  std::array<uint32_t, kLanes> levels{};  ///< walls: bit k set when a box fills row k of the lane
  std::array<uint32_t, kLanes> stone{};   ///< walls: the unbreakable ones among them
  bool operator==(const EventKey&) const = default;
};

/// A row as the plan sees it: its events' keys [first, first + count), and how many lanes the
/// runner can cross in the road before it (0 to 4; unused for the first row).
struct RowKey {
  size_t first = 0, count = 0;
  int across = 0;
};

/// What going through a row in a lane does.
struct Outcome {
  bool alive = false;
  int n = 0;          ///< cubes after the row
  int coins = 0;      ///< coins and gems taken in the row
  bool ball = false;  ///< the row needed a ball
};

/// A plan over the rows.
struct Plan {
  bool found = false;  ///< a surviving plan
  int lane = 2;        ///< lane index for the first row (2 = centre)
  int bonusNow = 0;    ///< extra cubes to add before the first row
  int ballRow = -1;    ///< the row whose wall needs a ball
  int ballLane = 2;
  int endCubes = 0;
  int rows = 0;
  bool operator==(const Plan&) const = default;
};

/// The dynamic programme over rows, lanes, balls used and extra cubes used.
class Planner {
 public:
  /// Where the runner starts from, besides the first row.
  struct Start {
    uint32_t firstReach = 0;  ///< bit per lane: the runner can be in it at the first row
    int nearest = 2;          ///< the lane the runner is in
    int cubes = 0;
    int balls = 0;  ///< balls it may fire (at most 1 counts)
    int bonus = 0;  ///< extra cubes it may add (at most 4 count)
    bool operator==(const Start&) const = default;
  };

  /// Takes this frame's rows (swapped in: the caller gets the last frame's lists back to
  /// reuse) and makes the layers of every row that differs from last frame's, and of those
  /// after it.
  void Update(std::vector<RowKey>& rows, std::vector<EventKey>& keys, Start start);

  /// The plan over every row of the last Update (kept while no layer changes).
  Plan Best();

  /// The plan over the first `count` rows of the last Update.
  Plan Best(size_t count) const;

  /// The rows and their events' keys of the last Update.
  const std::vector<RowKey>& Rows() const { return rows_; }
  const std::vector<EventKey>& Keys() const { return keys_; }

  /// When nothing survives: the first lane of the longest run of rows that can be survived
  /// (the lane the runner is in when not even the first row can).
  int FurthestLane() const;

 private:
  struct Cell {
    bool alive = false;
    int n = 0, coins = 0;
    int held = 0;       // cubes held summed over the rows: a plan that keeps more is safer
    int from = -1;      // previous cell index
    int addedHere = 0;  // bonus cubes added before this row
    bool ballHere = false;
    bool operator==(const Cell&) const = default;
  };
  static constexpr size_t kOutcomesPerRow = kLanes * (kMaxStack + 1) * 2;

  static uint64_t Score(const Cell& c);
  static bool Better(const Cell& a, const Cell& b) { return Score(a) > Score(b); }
  int Index(int lane, int b, int u) const { return (lane * 2 + b) * (start_.bonus + 1) + u; }
  Cell& CellAt(size_t row, int id) {
    return dp_[row * static_cast<size_t>(perRow_) + static_cast<size_t>(id)];
  }
  const Cell& CellAt(size_t row, int id) const {
    return dp_[row * static_cast<size_t>(perRow_) + static_cast<size_t>(id)];
  }
  void Relax(int lane, int b, int u, const Cell& cand);
  bool SameRow(const std::vector<RowKey>& rows, const std::vector<EventKey>& keys, size_t i) const;
  const Outcome& Through(size_t row, int lane, int n, bool ballLeft);
  void MakeLayer(size_t i);

  bool known_ = false;
  Start start_;
  bool bestKnown_ = false;  // best_ is Best(rows_.size()) of the layers now
  Plan best_;
  int perRow_ = 0;
  std::vector<RowKey> rows_;
  std::vector<EventKey> keys_;
  std::vector<Cell> dp_;          // layer after layer, perRow_ cells each
  std::vector<Cell> layer_;       // the layer being made
  std::vector<uint8_t> sameRow_;  // per row: the same as last Update's
  std::vector<uint8_t> outcomeKnown_;
  std::vector<Outcome> outcomes_;
};

}  // namespace stackrunner::tools::playtest
