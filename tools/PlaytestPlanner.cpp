// PlaytestPlanner: the playtest bot's plan over the rows ahead.
//
// Rows are stretches of the road where the runner's contact volume would meet something; the
// bot hands them over as what they do per lane (EventKey) and how many lanes can be crossed
// in the road before each (RowKey), so the rows of a road that has not changed read the same
// from frame to frame while the runner comes closer.
//
// A dynamic programme picks one of the five lanes per row: a lane can follow another only if
// the runner can steer across before the row. Going through a row in a lane applies what is
// there, in order (Apply): a cube or a magnet adds a cube, coins and gems count; a wall h
// high costs h cubes and ends the run if h is above the stack, unless a ball breaks the box
// in the body's row first; lava costs its ticks and ends the run if the stack runs out while
// inside; a rotating barrier costs a cube if its arm sweeps the lane. The cells of a layer
// are (lane, ball used, extra cubes used); the plan survives with as few extra cubes and
// balls as it can, then keeps the most cubes, the most cubes held over the rows, the most
// coins.
//
// Keeping work between frames. The programme runs forward one layer per row, each layer made
// from the one before, its row and the start. The first layer reads all of the start (the
// lanes within reach, the stack, the balls, the extra cubes); every later layer reads the
// balls and the extra cubes too, so a change of either makes every layer again. Otherwise a
// layer is made again only when its row or the layer before it differs from last frame's
// (the first layer: when the start differs), so a thing coming into sight at the far end
// costs one layer. Apply runs once per row, lane, stack height and ball left (a table kept
// with the row). The plan is the same, to the last bit, as one made afresh every frame.
//
// Nothing here allocates once warm: the layers, the rows and the tables are kept and reused.

#include "tools/PlaytestPlanner.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>

namespace stackrunner::tools::playtest {

namespace {

// What going through the row's events in `lane` with `n` cubes does.
Outcome Apply(const EventKey* events, size_t count, int lane, int n, bool ballLeft) {
  Outcome o;
  o.alive = true;
  o.n = n;
  const uint32_t laneBit = 1u << lane;
  for (size_t k = 0; k < count; ++k) {
    const EventKey& e = events[k];
    const size_t li = static_cast<size_t>(lane);
    switch (static_cast<Kind>(e.kind)) {
      case Kind::Cube:
      case Kind::Magnet:
        if ((e.touch & laneBit) != 0) o.n = std::min(kMaxStack, o.n + 1);
        break;
      case Kind::Coin:
      case Kind::Gem:
        if ((e.touch & laneBit) != 0) o.coins += 1;
        break;
      case Kind::Wall: {
        // The cubes in filled rows are held back; a box in the body's row ends the run unless
        // a ball breaks it first (a ball flies at the body, or at row 4 over a high stack).
        const uint32_t rows = e.levels[li];
        if (rows == 0) break;
        const int n = std::min(o.n, 31);
        const uint32_t bodyRow = 1u << n;
        if ((rows & bodyRow) != 0) {
          if (ballLeft && !o.ball && n <= 4 && (e.stone[li] & bodyRow) == 0) {
            o.ball = true;
          } else {
            o.alive = false;
            return o;
          }
        }
        o.n -= std::popcount(rows & (bodyRow - 1u));
        break;
      }
      case Kind::Lava:
        if ((e.touch & laneBit) != 0) {
          if (o.n == 0 || e.lavaTicks > o.n) {
            o.alive = false;
            return o;
          }
          o.n -= e.lavaTicks;
        }
        break;
      case Kind::Barrier:
        if ((e.hit & laneBit) != 0) {
          if (o.n == 0) {
            o.alive = false;
            return o;
          }
          o.n -= 1;
        }
        break;
      default:
        break;
    }
  }
  return o;
}

}  // namespace

// Alive first, then most cubes, most cubes held over the rows, most coins: one number that
// orders cells the same way (every part is small and never negative).
uint64_t Planner::Score(const Cell& c) {
  assert(c.n >= 0 && c.n < (1 << 14) && c.held >= 0 && c.held < (1 << 24) && c.coins >= 0 &&
         c.coins < (1 << 24) && "a cell's counts outside what Score packs");
  return (c.alive ? uint64_t{1} << 62 : 0) | static_cast<uint64_t>(c.n) << 48 |
         static_cast<uint64_t>(c.held) << 24 | static_cast<uint64_t>(c.coins);
}

void Planner::Relax(int lane, int b, int u, const Cell& cand) {
  Cell& cell = layer_[static_cast<size_t>(Index(lane, b, u))];
  if (!cell.alive || Better(cand, cell)) cell = cand;
}

// True when new row `i` goes through the same as the kept row `i`.
bool Planner::SameRow(const std::vector<RowKey>& rows, const std::vector<EventKey>& keys,
                      size_t i) const {
  const RowKey& a = rows[i];
  const RowKey& b = rows_[i];
  if (a.count != b.count || (i > 0 && a.across != b.across)) return false;
  return std::equal(keys.begin() + static_cast<long>(a.first),
                    keys.begin() + static_cast<long>(a.first + a.count),
                    keys_.begin() + static_cast<long>(b.first));
}

// Apply for row `row`, once per lane, stack and ball left.
const Outcome& Planner::Through(size_t row, int lane, int n, bool ballLeft) {
  assert(n >= 0 && n <= kMaxStack && "a stack height outside 0..kMaxStack");
  const size_t at = row * kOutcomesPerRow +
                    (static_cast<size_t>(lane) * (kMaxStack + 1) + static_cast<size_t>(n)) * 2 +
                    (ballLeft ? 1 : 0);
  if (outcomeKnown_[at] == 0) {
    const RowKey& r = rows_[row];
    outcomes_[at] = Apply(keys_.data() + r.first, r.count, lane, n, ballLeft);
    outcomeKnown_[at] = 1;
  }
  return outcomes_[at];
}

// Makes layer `i` into layer_ from its row and layer i - 1.
void Planner::MakeLayer(size_t i) {
  layer_.assign(static_cast<size_t>(perRow_), Cell{});
  const int balls = start_.balls;
  const int bonus = start_.bonus;
  if (i == 0) {
    // First row: from where the runner is now.
    for (int lane = 0; lane < kLanes; ++lane) {
      if ((start_.firstReach & (1u << lane)) == 0) continue;
      for (int u = 0; u <= bonus; ++u) {
        const Outcome& o = Through(0, lane, std::min(kMaxStack, start_.cubes + u), balls > 0);
        if (!o.alive) continue;
        Cell cand{true, o.n, o.coins, o.n, -1, u, o.ball};
        Relax(lane, o.ball ? 1 : 0, u, cand);
      }
    }
    return;
  }
  const int across = rows_[i].across;
  for (int a = 0; a < kLanes; ++a)
    for (int b = 0; b < 2; ++b)
      for (int u = 0; u <= bonus; ++u) {
        const Cell prev = CellAt(i - 1, Index(a, b, u));
        if (!prev.alive) continue;
        for (int lane = 0; lane < kLanes; ++lane) {
          if (std::abs(lane - a) > across) continue;
          for (int du = 0; u + du <= bonus; ++du) {
            const Outcome& o =
                Through(i, lane, std::min(kMaxStack, prev.n + du), b == 0 && balls > 0);
            if (!o.alive) continue;
            Cell cand{true, o.n, prev.coins + o.coins, prev.held + o.n, Index(a, b, u), du, o.ball};
            Relax(lane, b + (o.ball ? 1 : 0), u + du, cand);
          }
        }
      }
}

void Planner::Update(std::vector<RowKey>& rows, std::vector<EventKey>& keys, Start start) {
  start.balls = std::min(start.balls, 1);
  start.bonus = std::min(start.bonus, 4);
  const int perRow = kLanes * 2 * (start.bonus + 1);
  // A layer is made again when its row differs from last frame's, or the layer before it
  // came out different (the first layer: when the start differs). A layer that comes out
  // as it was leaves the next one as it was, if its row is the same. Every layer reads the
  // balls and the extra cubes (a ball left, cubes that may still be added): when they
  // change, every layer is made again.
  const bool layout = known_ && perRow == perRow_ && start.balls == start_.balls;
  sameRow_.assign(rows.size(), 0);
  if (layout)
    for (size_t i = 0; i < rows.size() && i < rows_.size(); ++i)
      sameRow_[i] = SameRow(rows, keys, i) ? 1 : 0;
  const size_t oldCount = layout ? rows_.size() : 0;
  bool changedBefore = !(layout && start == start_);
  if (changedBefore || rows.size() != rows_.size()) bestKnown_ = false;
  rows_.swap(rows);
  keys_.swap(keys);
  start_ = start;
  known_ = true;
  perRow_ = perRow;
  dp_.resize(rows_.size() * static_cast<size_t>(perRow_));
  outcomeKnown_.resize(rows_.size() * kOutcomesPerRow);
  outcomes_.resize(rows_.size() * kOutcomesPerRow);
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (sameRow_[i] != 0 && !changedBefore) continue;
    if (sameRow_[i] == 0)
      std::fill_n(outcomeKnown_.begin() + static_cast<long>(i * kOutcomesPerRow), kOutcomesPerRow,
                  uint8_t{0});
    MakeLayer(i);
    const auto kept = dp_.begin() + static_cast<long>(i * static_cast<size_t>(perRow_));
    changedBefore = i >= oldCount || !std::equal(layer_.begin(), layer_.end(), kept);
    if (changedBefore) bestKnown_ = false;
    std::copy(layer_.begin(), layer_.end(), kept);
  }
}

Plan Planner::Best() {
  if (!bestKnown_) {
    best_ = Best(rows_.size());
    bestKnown_ = true;
  }
  return best_;
}

Plan Planner::Best(size_t count) const {
  assert(known_ && count <= rows_.size() && "Planner::Best before Update");
  Plan plan;
  plan.rows = static_cast<int>(count);
  if (count == 0) {
    plan.found = true;
    plan.lane = start_.nearest;
    plan.endCubes = start_.cubes;
    return plan;
  }
  const int bonus = start_.bonus;
  // Best end: fewest extra cubes, then no ball, then most cubes, coins, and staying put.
  const size_t last = count - 1;
  int best = -1;
  for (int lane = 0; lane < kLanes; ++lane)
    for (int b = 0; b < 2; ++b)
      for (int u = 0; u <= bonus; ++u) {
        const int id = Index(lane, b, u);
        const Cell& c = CellAt(last, id);
        if (!c.alive) continue;
        if (best < 0) {
          best = id;
          continue;
        }
        const Cell& o = CellAt(last, best);
        const int bu = best % (bonus + 1), bb = (best / (bonus + 1)) % 2;
        if (u != bu) {
          if (u < bu) best = id;
          continue;
        }
        if (b != bb) {
          if (b < bb) best = id;
          continue;
        }
        if (Better(c, o)) best = id;
      }
  if (best < 0) return plan;  // nothing survives
  plan.found = true;
  plan.endCubes = CellAt(last, best).n;
  // Walk back to the first row.
  int id = best;
  for (size_t i = last + 1; i-- > 0;) {
    const Cell& c = CellAt(i, id);
    const int lane = id / (2 * (bonus + 1));
    if (c.ballHere) {
      plan.ballRow = static_cast<int>(i);
      plan.ballLane = lane;
    }
    if (i == 0) {
      plan.lane = lane;
      plan.bonusNow = c.addedHere;
    }
    id = c.from;
    if (id < 0) break;
  }
  return plan;
}

int Planner::FurthestLane() const {
  for (size_t keep = rows_.size(); keep > 0; --keep) {
    const Plan p = Best(keep);
    if (p.found) return p.lane;
  }
  return start_.nearest;
}

}  // namespace stackrunner::tools::playtest
