// PlaytestBot: the bot's eyes, plan and hands.
//
// Eyes: when the map is loaded the bot notes every collider of the tagged track objects
// (cubes, walls, lava, coins, gems, magnets, turn and finish marks, and the parts of the
// rotating barriers). Each frame it reads where they are now, in the runner's frame: s, the
// distance ahead along the heading; l, the offset from the centre line to the right. Only
// what lies on the road ahead, before the next turn or the finish line, counts.
//
// Plan: what lies ahead becomes rows (stretches of s where the runner's 1 x 1 contact
// volume would meet something), and a dynamic programme picks one of the five lanes per row:
// a lane can follow another only if the runner can steer across in the road between them
// (sideways speed against forward speed, with a margin). Going through a row in a lane
// applies what is there, in order: a cube or a magnet adds a cube, coins and gems count;
// a wall h high costs h cubes and ends the run if h is above the stack; lava costs one cube
// on entry and one every half second inside, and ends the run if the stack runs out while
// inside; a rotating barrier costs a cube if its arm sweeps the lane while the runner is
// there. The plan survives if possible with as few extra cubes (add-cube button) and balls
// as it can, then keeps the most cubes, then the most coins.
//
// Hands: the joystick axis steers to the planned lane, exactly (it is proportional, so it
// lands on the lane centre, which one-lane gaps need). A plan that needs an extra cube now
// presses add-cube; a plan that needs a ball fires it when the runner is lined up with the
// wall a few units before it. A tutorial that freezes the game is closed with its button.

#include "app/cli/PlaytestBot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "app/cli/HeadlessGame.h"
#include "engine/Engine.h"
#include "engine/content/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/core/KeySave.h"
#include "game/core/KeyTags.h"
#include "game/flow/GamePlayController.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerCheckLose.h"
#include "game/runner/PlayerMoverment.h"
#include "game/track/CylinderBarrier.h"
#include "game/ui/UIGamePlay.h"

namespace stackrunner::tools {

namespace {

constexpr int kLanes = 5;
constexpr float kHorizon = 50.f;
constexpr int kMaxStack = 21;

enum class Kind { Cube, Coin, Gem, Magnet, Wall, Lava, Barrier, Turn, Finish };

struct Watched {
  Kind kind;
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::GameObject> barrier;  // the rotating root, for barrier parts
  bool stone = false;
};

// The runner's frame this frame.
struct View {
  glm::vec3 p{0.f}, f{0.f, 0.f, 1.f}, r{1.f, 0.f, 0.f};
  float c = 0.f;
  bool alongZ = true;
  float S(const glm::vec3& q) const { return glm::dot(q - p, f); }
  float L(const glm::vec3& q) const { return alongZ ? (q.x - c) * r.x : (q.z - c) * r.z; }
};

// Something the runner will meet, as intervals in its frame.
struct Event {
  Kind kind;
  float s0 = 0.f, s1 = 0.f;               // where the contact volume overlaps it (s of the runner)
  float l0 = 0.f, l1 = 0.f;               // lateral extent of the thing itself
  std::array<uint32_t, kLanes> levels{};  // walls: bit k set when a box fills row k of the lane
  std::array<uint32_t, kLanes> stone{};   // walls: the unbreakable ones among them
  std::array<bool, kLanes> hit{};         // barriers: the arm sweeps the lane
  float seconds = 0.f;                    // lava: time inside
  bool Touches(int lane) const {
    const float x = static_cast<float>(lane - 2);
    return x > l0 - 0.45f && x < l1 + 0.45f;
  }
};

struct Row {
  float s0, s1;
  std::vector<Event> events;
};

struct Outcome {
  bool alive = false;
  int n = 0;
  int coins = 0;
  bool ball = false;  // the row needed a ball
};

Outcome Apply(const Row& row, int lane, int n, bool ballLeft) {
  Outcome o;
  o.alive = true;
  o.n = n;
  for (const Event& e : row.events) {
    const size_t li = static_cast<size_t>(lane);
    switch (e.kind) {
      case Kind::Cube:
      case Kind::Magnet:
        if (e.Touches(lane)) o.n = std::min(kMaxStack, o.n + 1);
        break;
      case Kind::Coin:
      case Kind::Gem:
        if (e.Touches(lane)) o.coins += 1;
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
        if (e.Touches(lane)) {
          const int ticks = static_cast<int>(std::floor((e.seconds + 0.04f) / 0.5f)) + 1;
          if (o.n == 0 || ticks > o.n) {
            o.alive = false;
            return o;
          }
          o.n -= ticks;
        }
        break;
      case Kind::Barrier:
        if (e.hit[li]) {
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

struct Plan {
  bool found = false;  // a surviving plan
  int lane = 2;        // lane index for the first row (2 = centre)
  int bonusNow = 0;    // extra cubes to add before the first row
  int ballRow = -1;    // the row whose wall needs a ball
  int ballLane = 2;
  int endCubes = 0;
  int rows = 0;
};

// The dynamic programme over rows, lanes, balls used and extra cubes used.
Plan PlanLanes(const std::vector<Row>& rows, float x, int cubes, float reachPerUnit, int balls,
               int bonus) {
  Plan plan;
  plan.rows = static_cast<int>(rows.size());
  const int nearest = std::clamp(static_cast<int>(std::lround(x)) + 2, 0, kLanes - 1);
  if (rows.empty()) {
    plan.found = true;
    plan.lane = nearest;
    plan.endCubes = cubes;
    return plan;
  }
  balls = std::min(balls, 1);
  bonus = std::min(bonus, 4);
  struct Cell {
    bool alive = false;
    int n = 0, coins = 0;
    int held = 0;       // cubes held summed over the rows: a plan that keeps more is safer
    int from = -1;      // previous cell index
    int addedHere = 0;  // bonus cubes added before this row
    bool ballHere = false;
  };
  const int perRow = kLanes * 2 * (bonus + 1);
  auto index = [&](int lane, int b, int u) { return (lane * 2 + b) * (bonus + 1) + u; };
  std::vector<std::vector<Cell>> dp(rows.size(), std::vector<Cell>(static_cast<size_t>(perRow)));
  auto better = [](const Cell& a, const Cell& b) {
    if (a.alive != b.alive) return a.alive;
    if (a.n != b.n) return a.n > b.n;
    if (a.held != b.held) return a.held > b.held;
    return a.coins > b.coins;
  };
  auto relax = [&](size_t row, int lane, int b, int u, const Cell& cand) {
    Cell& cell = dp[row][static_cast<size_t>(index(lane, b, u))];
    if (!cell.alive || better(cand, cell)) cell = cand;
  };
  // First row: from where the runner is now.
  for (int lane = 0; lane < kLanes; ++lane) {
    const float dx = std::abs(x - static_cast<float>(lane - 2));
    const bool reach =
        rows[0].s0 > 0.3f ? dx <= rows[0].s0 * reachPerUnit + 0.05f : lane == nearest && dx < 0.4f;
    if (!reach) continue;
    for (int u = 0; u <= bonus; ++u) {
      const Outcome o = Apply(rows[0], lane, std::min(kMaxStack, cubes + u), balls > 0);
      if (!o.alive) continue;
      Cell cand{true, o.n, o.coins, o.n, -1, u, o.ball};
      relax(0, lane, o.ball ? 1 : 0, u, cand);
    }
  }
  for (size_t i = 1; i < rows.size(); ++i) {
    const float gap = std::max(0.f, rows[i].s0 - rows[i - 1].s1);
    const float reach = gap * reachPerUnit + 0.05f;
    for (int a = 0; a < kLanes; ++a)
      for (int b = 0; b < 2; ++b)
        for (int u = 0; u <= bonus; ++u) {
          const Cell& prev = dp[i - 1][static_cast<size_t>(index(a, b, u))];
          if (!prev.alive) continue;
          for (int lane = 0; lane < kLanes; ++lane) {
            if (static_cast<float>(std::abs(lane - a)) > reach) continue;
            for (int du = 0; u + du <= bonus; ++du) {
              const Outcome o =
                  Apply(rows[i], lane, std::min(kMaxStack, prev.n + du), b == 0 && balls > 0);
              if (!o.alive) continue;
              Cell cand{true, o.n,   prev.coins + o.coins, prev.held + o.n, index(a, b, u),
                        du,   o.ball};
              relax(i, lane, b + (o.ball ? 1 : 0), u + du, cand);
            }
          }
        }
  }
  // Best end: fewest extra cubes, then no ball, then most cubes, coins, and staying put.
  const size_t last = rows.size() - 1;
  int best = -1;
  for (int lane = 0; lane < kLanes; ++lane)
    for (int b = 0; b < 2; ++b)
      for (int u = 0; u <= bonus; ++u) {
        const int id = index(lane, b, u);
        const Cell& c = dp[last][static_cast<size_t>(id)];
        if (!c.alive) continue;
        if (best < 0) {
          best = id;
          continue;
        }
        const Cell& o = dp[last][static_cast<size_t>(best)];
        const int bu = best % (bonus + 1), bb = (best / (bonus + 1)) % 2;
        if (u != bu) {
          if (u < bu) best = id;
          continue;
        }
        if (b != bb) {
          if (b < bb) best = id;
          continue;
        }
        if (better(c, o)) best = id;
      }
  if (best < 0) return plan;  // nothing survives
  plan.found = true;
  plan.endCubes = dp[last][static_cast<size_t>(best)].n;
  // Walk back to the first row.
  int id = best;
  for (size_t i = last + 1; i-- > 0;) {
    const Cell& c = dp[i][static_cast<size_t>(id)];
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

// When nothing survives: the lane that gets furthest.
int FurthestLane(const std::vector<Row>& rows, float x, int cubes, float reachPerUnit) {
  int bestLane = std::clamp(static_cast<int>(std::lround(x)) + 2, 0, kLanes - 1);
  size_t bestRows = 0;
  for (size_t keep = rows.size(); keep > 0; --keep) {
    std::vector<Row> head(rows.begin(), rows.begin() + static_cast<long>(keep));
    const Plan p = PlanLanes(head, x, cubes, reachPerUnit, 0, 0);
    if (p.found) {
      if (keep > bestRows) {
        bestRows = keep;
        bestLane = p.lane;
      }
      break;
    }
  }
  return bestLane;
}

class Bot {
 public:
  Bot(HeadlessGame& game, const BotOptions& options) : game_(&game), options_(&options) {}

  void Watch() {
    using stackrunner::KeyTags;
    const int ground = engine::Layers::NameToLayer("Ground");
    auto add = [&](const std::string& tag, Kind kind) {
      for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) {
        auto* collider = go->GetComponent<engine::Collider>();
        if (collider == nullptr) continue;
        Watched w{kind, collider, {}, go->Layer() == ground};
        if (kind == Kind::Wall) {
          for (engine::Transform* t = go->GetTransform(); t != nullptr; t = t->Parent())
            if (t->GetGameObject()->GetComponent<CylinderBarrier>() != nullptr) {
              w.kind = Kind::Barrier;
              w.barrier = t->GetGameObject();
              break;
            }
        }
        watched_.push_back(w);
      }
    };
    add(KeyTags::CollectCube, Kind::Cube);
    add(KeyTags::Gold, Kind::Coin);
    add(KeyTags::Gem, Kind::Gem);
    add(KeyTags::Magnet, Kind::Magnet);
    add(KeyTags::Obstacle, Kind::Wall);
    add(KeyTags::Lava, Kind::Lava);
    add(KeyTags::TurnLeft, Kind::Turn);
    add(KeyTags::TurnRight, Kind::Turn);
    add(KeyTags::FinishLine, Kind::Finish);
  }

  // What to do this frame: the joystick axis, and maybe a button.
  struct Decision {
    float axis = 0.f;
    bool addCube = false;
    bool shoot = false;
  };

  Decision Think(const PlayerMoverment& runner, const GamePlayController& controller) {
    Decision d;
    if (runner._lockControl && runner.run) return d;  // turning: nothing to steer
    View v;
    v.p = runner.GetTransform()->Position();
    v.f = PlayerMoverment::HeadingVector(runner.sttRun);
    v.r = PlayerMoverment::RightVector(runner.sttRun);
    v.c = runner.currentCenterGroundPoint;
    v.alongZ = std::abs(v.f.z) > 0.5f;
    if (v.alongZ == runner.xzAxis) return d;  // the centre line is not this straight's yet
    const float x = v.L(v.p);
    const float speed = std::max(runner.forwardSpeed, 1.f);
    const int cubes = static_cast<int>(runner.cubeList.size());

    std::vector<Row> rows = Rows(v, speed, runner.finish);
    const float reach = runner.sidewaysSpeed / speed * 0.8f;
    // A ball in flight will break its box: plan as if it were still to be fired, and do not
    // fire another at the same wall.
    const bool ballFlying = game_->GameTime() < ballUntil_;
    int balls =
        options_->useButtons && ShootReady() ? engine::Prefs::GetInt(KeySave::BallNum, 0) : 0;
    if (ballFlying) balls = std::max(balls, 1);
    const int bonus =
        options_->useButtons && AddReady() ? engine::Prefs::GetInt(KeySave::CubeBonus, 0) : 0;
    Plan plan = PlanLanes(rows, x, cubes, reach, balls, bonus);
    int lane = plan.lane;
    if (!plan.found) lane = FurthestLane(rows, x, cubes, reach);
    if (runner.finish || rows.empty())
      lane = std::clamp(static_cast<int>(std::lround(x)) + 2, 1, 3);
    target_ = static_cast<float>(lane - 2);

    if (plan.found && plan.bonusNow > 0 && controller.canAddCube) d.addCube = true;
    if (plan.found && plan.ballRow >= 0 && controller.canAddCube && !ballFlying) {
      const Row& wall = rows[static_cast<size_t>(plan.ballRow)];
      if (wall.s0 < 9.f && wall.s0 > 1.f &&
          std::abs(x - static_cast<float>(plan.ballLane - 2)) < 0.2f)
        d.shoot = true;
    }
    if (d.shoot) ballUntil_ = game_->GameTime() + 1.2f;
    if (ballFlying) d.addCube = d.addCube && plan.ballRow < 0;
    if (options_->verbose && (game_->Frame() % 30 == 0 || d.addCube || d.shoot))
      std::printf(
          "  t %6.2f s %6.1f x %5.2f -> %5.2f cubes %2d v %4.1f rows %2zu plan %s end %d%s%s\n",
          game_->GameTime(), runner.distanceTravelled, x, target_, cubes, speed, rows.size(),
          plan.found ? "ok" : "DOOMED", plan.endCubes, d.addCube ? " +cube" : "",
          d.shoot ? " shoot" : "");
    const float step = runner.sidewaysSpeed * options_->dt;
    const float delta = target_ - x;
    d.axis = std::abs(delta) < 0.01f ? 0.f : std::clamp(delta / std::max(step, 1e-3f), -1.f, 1.f);
    return d;
  }

 private:
  bool AddReady() const {
    const UIGamePlay* screen = game_->Screen();
    return screen != nullptr && screen->btnAddCube.IsLive() &&
           screen->btnAddCube->GetGameObject()->ActiveInHierarchy();
  }
  bool ShootReady() const {
    const UIGamePlay* screen = game_->Screen();
    return screen != nullptr && screen->btnShootBall.IsLive() &&
           screen->btnShootBall->GetGameObject()->ActiveInHierarchy();
  }

  std::vector<Row> Rows(const View& v, float speed, bool finished) {
    std::vector<Event> events;
    float horizon = kHorizon;
    if (finished) return {};
    // Marks first: nothing past the next turn or the finish line counts.
    for (const Watched& w : watched_) {
      if (w.kind != Kind::Turn && w.kind != Kind::Finish) continue;
      const engine::Collider* c = w.collider.Get();
      if (c == nullptr || !c->IsActiveAndEnabled()) continue;
      const engine::Aabb b = c->Bounds();
      const float s0 = std::min(v.S(b.min), v.S(b.max));
      const float l = v.L((b.min + b.max) * 0.5f);
      if (s0 > -0.5f && std::abs(l) < 4.f) horizon = std::min(horizon, s0 - 0.5f);
    }
    // Barriers: one event per barrier, from its parts' places now and its spin.
    struct BarrierParts {
      const engine::GameObject* root;
      std::vector<glm::vec3> parts;
    };
    std::vector<BarrierParts> barriers;
    for (const Watched& w : watched_) {
      const engine::Collider* c = w.collider.Get();
      if (c == nullptr || !c->IsActiveAndEnabled()) continue;
      // A box a ball has broken is no wall any more.
      if ((w.kind == Kind::Wall || w.kind == Kind::Barrier) &&
          !c->GetGameObject()->CompareTag(KeyTags::Obstacle))
        continue;
      const engine::Aabb b = c->Bounds();
      const float sa = v.S(b.min), sb = v.S(b.max);
      const float la = v.L(b.min), lb = v.L(b.max);
      Event e;
      e.kind = w.kind;
      e.s0 = std::min(sa, sb) - 0.5f;
      e.s1 = std::max(sa, sb) + 0.5f;
      e.l0 = std::min(la, lb);
      e.l1 = std::max(la, lb);
      if (e.s1 < -0.05f || e.l1 < -3.f || e.l0 > 3.f) continue;
      if (w.kind == Kind::Barrier) {
        const engine::GameObject* root = w.barrier.Get();
        if (root == nullptr) continue;
        auto it = std::find_if(barriers.begin(), barriers.end(),
                               [root](const BarrierParts& p) { return p.root == root; });
        if (it == barriers.end()) {
          barriers.push_back({root, {}});
          it = barriers.end() - 1;
        }
        it->parts.push_back((b.min + b.max) * 0.5f);
        continue;
      }
      if (e.s0 > horizon) continue;
      switch (w.kind) {
        case Kind::Wall: {
          // The rows of cubes this box meets (a row k spans heights k..k+1).
          uint32_t rowsHit = 0;
          for (int k = 0; k < 31; ++k)
            if (b.min.y < static_cast<float>(k + 1) - 0.05f &&
                b.max.y > static_cast<float>(k) + 0.05f)
              rowsHit |= 1u << k;
          for (int lane = 0; lane < kLanes; ++lane)
            if (e.Touches(lane)) {
              e.levels[static_cast<size_t>(lane)] = rowsHit;
              if (w.stone) e.stone[static_cast<size_t>(lane)] = rowsHit;
            }
          events.push_back(e);
          break;
        }
        case Kind::Lava:
          e.seconds = (e.s1 - std::max(e.s0, 0.f)) / speed;
          events.push_back(e);
          break;
        case Kind::Cube:
        case Kind::Coin:
        case Kind::Gem:
        case Kind::Magnet:
          events.push_back(e);
          break;
        default:
          break;
      }
    }
    for (const BarrierParts& bp : barriers) {
      const glm::vec3 centre = bp.root->GetTransform()->Position();
      const float sc = v.S(centre);
      if (sc - 3.f > horizon || sc + 3.f < 0.f) continue;
      const auto* spin = bp.root->GetComponent<CylinderBarrier>();
      const float omega =
          spin != nullptr && spin->duration > 0.f ? glm::radians(360.f / spin->duration) : 0.f;
      Event e;
      e.kind = Kind::Barrier;
      e.s0 = sc - 3.f;
      e.s1 = sc + 3.f;
      e.l0 = -2.5f;
      e.l1 = 2.5f;
      for (int lane = 0; lane < kLanes; ++lane) {
        const float lx = static_cast<float>(lane - 2);
        bool hit = false;
        for (float s = std::max(e.s0, 0.f); s <= e.s1 && !hit; s += 0.25f) {
          const float t = s / speed;
          const float a = omega * t;
          for (const glm::vec3& part : bp.parts) {
            const glm::vec3 d = part - centre;
            // Yaw by a: +z turns towards +x.
            const glm::vec3 q(d.x * std::cos(a) + d.z * std::sin(a), 0.f,
                              -d.x * std::sin(a) + d.z * std::cos(a));
            const glm::vec3 w = centre + q;
            const float ds = v.S(w) - s;
            const float dl = v.L(w) - lx;
            if (std::abs(ds) < 1.15f && std::abs(dl) < 1.15f) {
              hit = true;
              break;
            }
          }
        }
        e.hit[static_cast<size_t>(lane)] = hit;
      }
      events.push_back(e);
    }
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.s0 < b.s0; });
    // Wall boxes of one wall make one event with a height per lane.
    std::vector<Event> merged;
    for (const Event& e : events) {
      if (e.kind == Kind::Wall) {
        auto same = std::find_if(merged.begin(), merged.end(), [&](const Event& m) {
          return m.kind == Kind::Wall && std::abs(m.s0 - e.s0) < 0.3f;
        });
        if (same != merged.end()) {
          for (size_t i = 0; i < kLanes; ++i) {
            same->levels[i] |= e.levels[i];
            same->stone[i] |= e.stone[i];
          }
          same->l0 = std::min(same->l0, e.l0);
          same->l1 = std::max(same->l1, e.l1);
          same->s1 = std::max(same->s1, e.s1);
          continue;
        }
      }
      merged.push_back(e);
    }
    // Rows: events whose stretches overlap go through together.
    std::vector<Row> rows;
    for (const Event& e : merged) {
      if (!rows.empty() && e.s0 < rows.back().s1) {
        rows.back().s1 = std::max(rows.back().s1, e.s1);
        rows.back().events.push_back(e);
      } else {
        rows.push_back({e.s0, e.s1, {e}});
      }
    }
    return rows;
  }

  HeadlessGame* game_;
  const BotOptions* options_;
  std::vector<Watched> watched_;
  float target_ = 0.f;
  float ballUntil_ = -1.f;  // game time until which a ball fired is still on its way
};

HeadlessOptions SavesForLevel(int level, const BotOptions& options) {
  HeadlessOptions o;
  o.contentRoot = options.contentRoot;
  // A player who has reached this level: the first-launch values, the level, and the
  // tutorials of the levels before it done.
  o.saves = {{KeySave::FirstPlay, 1},
             {KeySave::SoundVolume, 1.0},
             {KeySave::MusicVolume, 1.0},
             {KeySave::MaxCubeBonus, 3},
             {KeySave::MaxBallNum, 1},
             {KeySave::CurrentLevel, level},
             {KeySave::CurrentLevelUI, level},
             {KeySave::SkinOwn, nlohmann::json::array({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}};
  if (level > 2) o.saves[KeySave::IsTutAddCube] = 1;
  if (level > 3) o.saves[KeySave::IsTutShootBall] = 1;
  return o;
}

}  // namespace

std::vector<int> ShippedLevels(const std::string& contentRoot) {
  std::vector<int> levels;
  const std::filesystem::path maps = std::filesystem::path(contentRoot) / "Resources" / "Maps";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(maps, ec)) {
    const std::string name = e.path().stem().string();
    if (e.path().extension() != ".json" || name.rfind("Map", 0) != 0) continue;
    const std::string digits = name.substr(3);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    levels.push_back(std::stoi(digits));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

// ---------------------------------------------------------------------------------------------
// The driver: one frame of the bot's hands on a running game.

struct BotDriver::Impl {
  Impl(HeadlessGame& g, const BotOptions& o) : game(g), options(o), bot(g, options) {}
  HeadlessGame& game;
  BotOptions options;
  Bot bot;
  // The runner whose map the bot has looked at (a weak reference: a rebuilt map's runner may
  // sit where the old one was in memory).
  engine::Ref<PlayerMoverment> watchedRunner;
  bool nudged = false;
  int cubesAdded = 0;
  int ballsShot = 0;
};

BotDriver::BotDriver(HeadlessGame& game, const BotOptions& options)
    : impl_(std::make_unique<Impl>(game, options)) {}

BotDriver::~BotDriver() {
  engine::Input::ClearAxisOverride("Horizontal");
}

int BotDriver::CubesAdded() const {
  return impl_->cubesAdded;
}

int BotDriver::BallsShot() const {
  return impl_->ballsShot;
}

void BotDriver::Frame() {
  Impl& m = *impl_;
  HeadlessGame& game = m.game;
  const BotOptions& options = m.options;
  PlayerMoverment* runner = game.Runner();
  GamePlayController* controller = game.Controller();
  UIGamePlay* screen = game.Screen();
  if (runner == nullptr || controller == nullptr) {
    engine::Input::ClearAxisOverride("Horizontal");
    game.Step(options.dt);
    return;
  }
  // A new map (a rebuild or a revival): look at its track again, and start the new runner.
  if (!m.watchedRunner.IsLive() || m.watchedRunner.Get() != runner) {
    m.bot = Bot(game, m.options);
    m.bot.Watch();
    m.watchedRunner = runner;
    m.nudged = false;
  }
  // A tutorial froze the game: press the button it teaches.
  if (engine::Time::TimeScale() == 0.f && screen != nullptr) {
    engine::GameObject* button = nullptr;
    if (screen->TutGameObject.IsLive() && screen->TutGameObject->ActiveInHierarchy() &&
        screen->btnAddCube.IsLive())
      button = screen->btnAddCube->GetGameObject();
    else if (screen->tutShootBall.IsLive() && screen->tutShootBall->ActiveInHierarchy() &&
             screen->btnShootBall.IsLive())
      button = screen->btnShootBall->GetGameObject();
    engine::Input::ClearAxisOverride("Horizontal");
    if (button != nullptr) {
      if (options.verbose)
        std::printf("  t %6.2f tutorial: pressing %s\n", game.GameTime(), button->Name().c_str());
      game.Press(*button, options.dt);
    } else {
      game.Step(options.dt);
    }
    return;
  }
  if (options.trace) {
    const glm::vec3 p = runner->GetTransform()->Position();
    std::printf(
        "    f %ld p (%.2f %.2f %.2f) stt %.0f turn %d ang %.1f lock %d xz %d c %.2f v %.1f n "
        "%zu\n",
        game.Frame(), p.x, p.y, p.z, runner->sttRun, runner->turn, runner->angle,
        runner->_lockControl, runner->xzAxis, runner->currentCenterGroundPoint,
        runner->forwardSpeed, runner->cubeList.size());
  }
  float axis = 0.f;
  Bot::Decision d;
  if (!options.straight) {
    d = m.bot.Think(*runner, *controller);
    axis = d.axis;
  }
  if (!m.nudged && !runner->run) axis = axis != 0.f ? axis : 0.001f;  // the first input starts it
  m.nudged = m.nudged || runner->run;
  if (axis != 0.f)
    engine::Input::SetAxisOverride("Horizontal", axis);
  else
    engine::Input::ClearAxisOverride("Horizontal");
  if (screen != nullptr && (d.addCube || d.shoot)) {
    engine::Ref<engine::Button> button = d.addCube ? screen->btnAddCube : screen->btnShootBall;
    if (button.IsLive() && game.Press(*button->GetGameObject(), options.dt)) {
      (d.addCube ? m.cubesAdded : m.ballsShot) += 1;
      return;
    }
  }
  game.Step(options.dt);
}

// ---------------------------------------------------------------------------------------------

namespace {

// What a lost run ended on, from where the runner is.
std::string LossReason(HeadlessGame& game) {
  const PlayerMoverment* runner = game.Runner();
  if (runner == nullptr) return "no runner";
  const Player* contacts = runner->GetGameObject()->GetComponentInChildren<Player>(true);
  const engine::Collider* volume =
      contacts != nullptr ? contacts->GetGameObject()->GetComponent<engine::Collider>() : nullptr;
  if (volume != nullptr) {
    const engine::Aabb v = volume->Bounds();
    for (engine::GameObject* lava : engine::GameObject::FindGameObjectsWithTag(KeyTags::Lava))
      if (const auto* c = lava->GetComponent<engine::Collider>()) {
        const engine::Aabb b = c->Bounds();
        if (v.min.x < b.max.x && b.min.x < v.max.x && v.min.z < b.max.z && b.min.z < v.max.z)
          return "burnt out in lava";
      }
  }
  const PlayerCheckLose* body =
      runner->GetGameObject()->GetComponentInChildren<PlayerCheckLose>(true);
  if (body != nullptr && body->lose) return "a wall reached the body";
  return "lost its last cube";
}

}  // namespace

LevelResult PlayLevel(int level, const BotOptions& options) {
  LevelResult result;
  result.level = level;
  HeadlessGame game(SavesForLevel(level, options));
  bool won = false, lost = false, revival = false;
  int wins = 0;
  game.WatchBus([&](long, float, int, const char* name, const nlohmann::json&) {
    const std::string event = name;
    if (event == "Win") {
      won = true;
      ++wins;
    }
    if (event == "Lose") lost = true;
    if (event == "ShowRevival") revival = true;
  });
  if (!game.Boot(options.dt)) {
    result.outcome = "no map";
    return result;
  }
  // Let the map settle (its information reaches the screen 0.1 s after it is placed).
  for (int i = 0; i < 30; ++i) game.Step(options.dt);

  BotDriver driver(game, options);
  float startTime = -1.f;
  const float limit = game.GameTime() + options.maxSeconds;
  while (!won && !lost && !revival) {
    if (game.GameTime() > limit) {
      result.outcome = "stuck";
      break;
    }
    driver.Frame();
    if (const PlayerMoverment* runner = game.Runner()) {
      if (runner->run && startTime < 0.f) startTime = game.GameTime();
      if (runner->finish && result.cubesAtFinish < 0)
        result.cubesAtFinish = static_cast<int>(runner->cubeList.size());
    }
  }
  engine::Input::ClearAxisOverride("Horizontal");
  result.cubesAdded = driver.CubesAdded();
  result.ballsShot = driver.BallsShot();
  if (const PlayerMoverment* runner = game.Runner()) result.distance = runner->distanceTravelled;
  if (const GamePlayController* c = game.Controller()) {
    result.multiplier = c->Xnumber;
    result.coins = c->coinsHasGot;
  }
  result.gems = engine::Prefs::GetInt(KeySave::Gem, 0);
  result.seconds = startTime >= 0.f ? game.GameTime() - startTime : 0.f;
  if (revival || lost) result.note = LossReason(game);
  // A run ends once: a second Win would open a second win panel.
  if (won)
    for (int i = 0; i < static_cast<int>(1.f / options.dt); ++i) game.Step(options.dt);
  result.wins = wins;
  if (won && wins > 1) {
    result.outcome = "won twice";
    result.note = std::to_string(wins) + " Win posts";
  } else if (won) {
    result.won = true;
    result.outcome = "won";
  } else if (revival || lost) {
    result.outcome = revival ? "revival" : "lost";
  }
  return result;
}

}  // namespace stackrunner::tools
