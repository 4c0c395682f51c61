// PlaytestBot: the bot's eyes, plan and hands.
//
// Eyes: when the map is loaded the bot notes every collider of the tagged track objects
// (cubes, walls, lava, coins, gems, magnets, turn and finish marks, and the parts of the
// rotating barriers) together with where each one lies then: that is its map of the lanes.
// Each frame it reads where the things near the road ahead are now, in the runner's frame:
// s, the distance ahead along the heading; l, the offset from the centre line to the right.
// Only what lies on the road ahead, before the next turn or the finish line, counts.
//
// The map decides which colliders are read: those whose place on the map lies in a window
// around the road ahead (the 50 units the bot looks at, grown by kWindowMargin on every
// side). The window is chosen again once the runner has gone kWindowSlack further or has
// turned, not every frame. NOTE: the things that move stay near where the map found them
// while they matter (a barrier arm sweeps 2.5 units about its hub; a magnet pulls a cube at
// most 12 units, into the runner), so the margin keeps every one of them in sight; what is
// far from the road is never read. Within the window, what is near (kNearAhead), every
// barrier arm and anything seen moving is read every frame; still things further on are read
// every kFarReadFrames frames and meanwhile taken to be where they were.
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
// The plan (PlaytestPlanner) reads each row only as what it does per lane and how many lanes
// can be crossed before it, and from frame to frame makes again only what a changed row or
// start changes; the plan is the same, to the last bit, as one made afresh every frame.
//
// Hands: the joystick axis steers to the planned lane, exactly (it is proportional, so it
// lands on the lane centre, which one-lane gaps need). A plan that needs an extra cube now
// presses add-cube; a plan that needs a ball fires it when the runner is lined up with the
// wall a few units before it. A tutorial that freezes the game is closed with its button.
//
// Nothing of this allocates once warm: the rows, events, plan tables and the list of what
// is read are kept between frames and only cleared.

#include "tools/PlaytestBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>

#include <glm/glm.hpp>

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
#include "tools/HeadlessGame.h"
#include "tools/PlaytestPlanner.h"

namespace stackrunner::tools {

namespace {

using playtest::EventKey;
using playtest::Kind;
using playtest::kLanes;
using playtest::Plan;
using playtest::Planner;
using playtest::RowKey;

constexpr float kHorizon = 50.f;
// How far beyond the road ahead a thing's place on the map may lie and still be read, world
// units (see the design note: what moves stays this close to where it started).
constexpr float kWindowMargin = 14.f;
// How far the runner goes before the window is chosen again, world units.
constexpr float kWindowSlack = 2.f;
// Things within this far ahead (world units) are read every frame: that is where the runner
// takes them, a magnet pulls them or a ball breaks them. Further on, still things are read
// every kFarReadFrames frames (a different share of them each frame) and meanwhile taken to
// be as they were; a thing seen moving, and every barrier arm, is read every frame.
constexpr float kNearAhead = 16.f;
constexpr long kFarReadFrames = 6;

struct Watched {
  Kind kind = Kind::Cube;
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::GameObject> barrier;  // the rotating root, for barrier parts
  bool stone = false;
  engine::Aabb home;  // where the map placed it
  // What the last read found: whether it counts (there, active, still a wall if it was one),
  // its box, and a number that changes whenever either does.
  bool known = false;
  bool ok = false;
  bool moving = false;  // its box changed at the last read
  engine::Aabb box;
  uint32_t rowsHit = 0;  // walls: bit k set when the box fills row k (a row k spans k..k+1)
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
  int lavaTicks = 0;                      // lava: cubes it burns (entry and each half second)
  bool Touches(int lane) const {
    const float x = static_cast<float>(lane - 2);
    return x > l0 - 0.45f && x < l1 + 0.45f;
  }
};

EventKey KeyOf(const Event& e) {
  EventKey k;
  k.kind = static_cast<uint8_t>(e.kind);
  for (int lane = 0; lane < kLanes; ++lane) {
    if (e.Touches(lane)) k.touch |= static_cast<uint8_t>(1u << lane);
    if (e.hit[static_cast<size_t>(lane)]) k.hit |= static_cast<uint8_t>(1u << lane);
  }
  k.lavaTicks = e.lavaTicks;
  k.levels = e.levels;
  k.stone = e.stone;
  return k;
}

// Events [first, first + count) of the frame's event list go through together.
struct Row {
  float s0, s1;
  size_t first, count;
};

// How many whole lanes can be crossed with `reach` lanes of steering (at most 4).
int LanesAcross(float reach) {
  int across = 0;
  while (across < kLanes - 1 && !(static_cast<float>(across + 1) > reach)) ++across;
  return across;
}

class Bot {
 public:
  Bot(HeadlessGame& game, const BotOptions& options) : game_(&game), options_(&options) {}
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Reads the map of a new runner afresh: what is on it and where, and forgets the plan,
  // the steering target and any ball in flight.
  void Watch() {
    using stackrunner::KeyTags;
    watched_.clear();
    target_ = 0.f;
    ballUntil_ = -1.f;
    const int ground = engine::Layers::NameToLayer("Ground");
    auto add = [&](const std::string& tag, Kind kind) {
      for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) {
        auto* collider = go->GetComponent<engine::Collider>();
        if (collider == nullptr) continue;
        Watched w;
        w.kind = kind;
        w.collider = collider;
        w.stone = go->Layer() == ground;
        w.home = collider->Bounds();
        w.box = w.home;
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
    windowKnown_ = false;
    planner_ = Planner();
    furthest_ = Planner();
  }

  // What to do this frame: the joystick axis, and maybe a button.
  struct Decision {
    float axis = 0.f;
    bool addCube = false;
    bool shoot = false;
    bool steering = false;  // the runner is on a straight it can steer on
    float x = 0.f;          // the runner's offset from the centre line now
    float target = 0.f;     // the lane offset it steers for
  };

  Decision Think(const PlayerMoverment& runner, const GamePlayController& controller,
                 const UIGamePlay* screen) {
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

    Rows(v, speed, runner.finish);
    const float reach = runner.sidewaysSpeed / speed * 0.8f;
    // A ball in flight will break its box: plan as if it were still to be fired, and do not
    // fire another at the same wall.
    const bool ballFlying = game_->GameTime() < ballUntil_;
    int balls = options_->useButtons && Ready(screen, &UIGamePlay::btnShootBall)
                    ? engine::Prefs::GetInt(KeySave::BallNum, 0)
                    : 0;
    if (ballFlying) balls = std::max(balls, 1);
    const int bonus = options_->useButtons && Ready(screen, &UIGamePlay::btnAddCube)
                          ? engine::Prefs::GetInt(KeySave::CubeBonus, 0)
                          : 0;
    // Where the runner can be at the first row (with the same margins the plan uses
    // between rows): that and the lane it is in are all the plan takes from its place.
    const int nearest = std::clamp(static_cast<int>(std::lround(x)) + 2, 0, kLanes - 1);
    uint32_t firstReach = 0;
    if (!rows_.empty())
      for (int lane = 0; lane < kLanes; ++lane) {
        const float dx = std::abs(x - static_cast<float>(lane - 2));
        const bool can =
            rows_[0].s0 > 0.3f ? dx <= rows_[0].s0 * reach + 0.05f : lane == nearest && dx < 0.4f;
        if (can) firstReach |= 1u << lane;
      }
    // The rows as the plan sees them: what each does per lane, and the lanes that can be
    // crossed before it.
    rowKeys_.clear();
    eventKeys_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
      const Row& r = rows_[i];
      RowKey k{eventKeys_.size(), r.count, 0};
      if (i > 0) {
        const float gap = std::max(0.f, r.s0 - rows_[i - 1].s1);
        k.across = LanesAcross(gap * reach + 0.05f);
      }
      rowKeys_.push_back(k);
      for (size_t e = r.first; e < r.first + r.count; ++e) eventKeys_.push_back(KeyOf(events_[e]));
    }
    planner_.Update(rowKeys_, eventKeys_, {firstReach, nearest, cubes, balls, bonus});
    const Plan plan = planner_.Best();
    int lane = plan.lane;
    if (!plan.found) {
      // Nothing survives: the lane that gets furthest, planned without buttons.
      rowKeys_ = planner_.Rows();
      eventKeys_ = planner_.Keys();
      furthest_.Update(rowKeys_, eventKeys_, {firstReach, nearest, cubes, 0, 0});
      lane = furthest_.FurthestLane();
    }
    if (runner.finish || rows_.empty())
      lane = std::clamp(static_cast<int>(std::lround(x)) + 2, 1, 3);
    target_ = static_cast<float>(lane - 2);

    if (plan.found && plan.bonusNow > 0 && controller.canAddCube) d.addCube = true;
    if (plan.found && plan.ballRow >= 0 && controller.canAddCube && !ballFlying) {
      const Row& wall = rows_[static_cast<size_t>(plan.ballRow)];
      if (wall.s0 < 9.f && wall.s0 > 1.f &&
          std::abs(x - static_cast<float>(plan.ballLane - 2)) < 0.2f)
        d.shoot = true;
    }
    if (d.shoot) ballUntil_ = game_->GameTime() + 1.2f;
    if (ballFlying) d.addCube = d.addCube && plan.ballRow < 0;
    if (options_->verbose && (game_->Frame() % 30 == 0 || d.addCube || d.shoot))
      std::printf(
          "  t %6.2f s %6.1f x %5.2f -> %5.2f cubes %2d v %4.1f rows %2zu plan %s end %d%s%s\n",
          game_->GameTime(), runner.distanceTravelled, x, target_, cubes, speed, rows_.size(),
          plan.found ? "ok" : "DOOMED", plan.endCubes, d.addCube ? " +cube" : "",
          d.shoot ? " shoot" : "");
    d.steering = true;
    d.x = x;
    d.target = target_;
    d.axis = AxisTowards(target_, x, runner.sidewaysSpeed * options_->dt);
    return d;
  }

  // The joystick axis that brings the runner from `x` to `target` as fast as it goes without
  // overshooting (the axis is proportional: full deflection moves it `step` a frame).
  static float AxisTowards(float target, float x, float step) {
    const float delta = target - x;
    return std::abs(delta) < 0.01f ? 0.f : std::clamp(delta / std::max(step, 1e-3f), -1.f, 1.f);
  }

 private:
  // True when the screen's button is there to be pressed.
  static bool Ready(const UIGamePlay* screen, engine::Ref<engine::Button> UIGamePlay::*button) {
    if (screen == nullptr) return false;
    const engine::Button* b = (screen->*button).Get();
    return b != nullptr && b->GetGameObject()->ActiveInHierarchy();
  }

  // Reads watched thing `w` (number `i`) if it is due this frame (see kNearAhead).
  void ReadIfDue(const View& v, Watched& w, uint32_t i) {
    bool due = !w.known || w.moving || w.kind == Kind::Barrier ||
               (readClock_ + static_cast<long>(i)) % kFarReadFrames == 0;
    if (!due) {
      const float sa = v.S(w.box.min), sb = v.S(w.box.max);
      due = std::max(sa, sb) > -2.f && std::min(sa, sb) < kNearAhead;
    }
    if (!due) return;
    const engine::Collider* c = w.collider.Get();
    bool ok = c != nullptr && c->IsActiveAndEnabled();
    // A box a ball has broken is no wall any more.
    if (ok && (w.kind == Kind::Wall || w.kind == Kind::Barrier))
      ok = c->GetGameObject()->CompareTag(KeyTags::Obstacle);
    const engine::Aabb box = ok ? c->Bounds() : w.box;
    const bool moved = box.min != w.box.min || box.max != w.box.max;
    w.moving = w.known && moved;
    if (!w.known || moved) {
      // The rows of cubes this box meets (a row k spans heights k..k+1).
      uint32_t rowsHit = 0;
      for (int k = 0; k < 31; ++k)
        if (box.min.y < static_cast<float>(k + 1) - 0.05f &&
            box.max.y > static_cast<float>(k) + 0.05f)
          rowsHit |= 1u << k;
      w.rowsHit = rowsHit;
    }
    w.known = true;
    w.ok = ok;
    w.box = box;
  }

  // Chooses the watched things to read: those whose place on the map lies in the window
  // around the road ahead (all of them while the heading is not along an axis).
  void ChooseWindow(const View& v) {
    const bool axisHeading = (v.f == glm::vec3(0.f, 0.f, 1.f) || v.f == glm::vec3(0.f, 0.f, -1.f) ||
                              v.f == glm::vec3(1.f, 0.f, 0.f) || v.f == glm::vec3(-1.f, 0.f, 0.f));
    if (windowKnown_ && axisHeading && v.f == windowF_ && v.c == windowC_ &&
        v.alongZ == windowAlongZ_ && std::abs(glm::dot(v.p - windowP_, v.f)) < kWindowSlack)
      return;
    window_.clear();
    marks_.clear();
    const float sLow = -1.f - kWindowMargin - kWindowSlack;
    const float sHigh = kHorizon + 1.f + kWindowMargin + kWindowSlack;
    const float lReach = 4.f + kWindowMargin;
    for (size_t i = 0; i < watched_.size(); ++i) {
      const engine::Aabb& b = watched_[i].home;
      if (axisHeading) {
        const float sa = v.S(b.min), sb = v.S(b.max);
        const float la = v.L(b.min), lb = v.L(b.max);
        if (std::max(sa, sb) < sLow || std::min(sa, sb) > sHigh) continue;
        if (std::max(la, lb) < -lReach || std::min(la, lb) > lReach) continue;
      }
      const bool mark = watched_[i].kind == Kind::Turn || watched_[i].kind == Kind::Finish;
      (mark ? marks_ : window_).push_back(static_cast<uint32_t>(i));
    }
    windowKnown_ = axisHeading;
    windowF_ = v.f;
    windowC_ = v.c;
    windowP_ = v.p;
    windowAlongZ_ = v.alongZ;
  }

  // The rows ahead into rows_, their events in events_.
  void Rows(const View& v, float speed, bool finished) {
    rows_.clear();
    events_.clear();
    if (finished) return;
    ChooseWindow(v);
    float horizon = kHorizon;
    // Marks first: nothing past the next turn or the finish line counts.
    ++readClock_;
    for (const uint32_t i : marks_) {
      Watched& w = watched_[i];
      ReadIfDue(v, w, i);
      if (!w.ok) continue;
      const engine::Aabb& b = w.box;
      const float s0 = std::min(v.S(b.min), v.S(b.max));
      const float l = v.L((b.min + b.max) * 0.5f);
      if (s0 > -0.5f && std::abs(l) < 4.f) horizon = std::min(horizon, s0 - 0.5f);
    }
    // Barriers: one event per barrier, from its parts' places now and its spin.
    barriers_.clear();
    parts_.clear();
    for (const uint32_t i : window_) {
      Watched& w = watched_[i];
      ReadIfDue(v, w, i);
      if (!w.ok) continue;
      const engine::Aabb& b = w.box;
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
        size_t at = 0;
        while (at < barriers_.size() && barriers_[at] != root) ++at;
        if (at == barriers_.size()) barriers_.push_back(root);
        parts_.push_back({at, (b.min + b.max) * 0.5f});
        continue;
      }
      if (e.s0 > horizon) continue;
      switch (w.kind) {
        case Kind::Wall: {
          const uint32_t rowsHit = w.rowsHit;
          for (int lane = 0; lane < kLanes; ++lane)
            if (e.Touches(lane)) {
              e.levels[static_cast<size_t>(lane)] = rowsHit;
              if (w.stone) e.stone[static_cast<size_t>(lane)] = rowsHit;
            }
          events_.push_back(e);
          break;
        }
        case Kind::Lava: {
          const float seconds = (e.s1 - std::max(e.s0, 0.f)) / speed;
          e.lavaTicks = static_cast<int>(std::floor((seconds + 0.04f) / 0.5f)) + 1;
          events_.push_back(e);
          break;
        }
        case Kind::Cube:
        case Kind::Coin:
        case Kind::Gem:
        case Kind::Magnet:
          events_.push_back(e);
          break;
        default:
          continue;
      }
    }
    for (size_t at = 0; at < barriers_.size(); ++at) BarrierEvent(v, speed, horizon, at);
    std::sort(events_.begin(), events_.end(),
              [](const Event& a, const Event& b) { return a.s0 < b.s0; });
    // Wall boxes of one wall make one event with a height per lane.
    merged_.clear();
    for (const Event& e : events_) {
      if (e.kind == Kind::Wall) {
        auto same = std::find_if(merged_.begin(), merged_.end(), [&](const Event& m) {
          return m.kind == Kind::Wall && std::abs(m.s0 - e.s0) < 0.3f;
        });
        if (same != merged_.end()) {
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
      merged_.push_back(e);
    }
    events_.swap(merged_);
    // Rows: events whose stretches overlap go through together.
    for (size_t i = 0; i < events_.size(); ++i) {
      const Event& e = events_[i];
      if (!rows_.empty() && e.s0 < rows_.back().s1) {
        rows_.back().s1 = std::max(rows_.back().s1, e.s1);
        rows_.back().count += 1;
      } else {
        rows_.push_back({e.s0, e.s1, i, 1});
      }
    }
  }

  // The event of barrier `at` (its parts are in parts_), if it lies on the road ahead.
  void BarrierEvent(const View& v, float speed, float horizon, size_t at) {
    const engine::GameObject* root = barriers_[at];
    const glm::vec3 centre = root->GetTransform()->Position();
    const float sc = v.S(centre);
    if (sc - 3.f > horizon || sc + 3.f < 0.f) return;
    const auto* spin = root->GetComponent<CylinderBarrier>();
    const float omega =
        spin != nullptr && spin->duration > 0.f ? glm::radians(360.f / spin->duration) : 0.f;
    Event e;
    e.kind = Kind::Barrier;
    e.s0 = sc - 3.f;
    e.s1 = sc + 3.f;
    e.l0 = -2.5f;
    e.l1 = 2.5f;
    // The arm's turn at each sample of s, the same for every lane and part.
    turns_.clear();
    for (float s = std::max(e.s0, 0.f); s <= e.s1; s += 0.25f) {
      const float a = omega * (s / speed);
      turns_.push_back({s, std::cos(a), std::sin(a)});
    }
    for (int lane = 0; lane < kLanes; ++lane) {
      const float lx = static_cast<float>(lane - 2);
      bool hit = false;
      for (size_t k = 0; k < turns_.size() && !hit; ++k) {
        const Turn& t = turns_[k];
        for (const Part& part : parts_) {
          if (part.barrier != at) continue;
          const glm::vec3 d = part.centre - centre;
          // Yaw by a: +z turns towards +x.
          const glm::vec3 q(d.x * t.cos + d.z * t.sin, 0.f, -d.x * t.sin + d.z * t.cos);
          const glm::vec3 w = centre + q;
          const float ds = v.S(w) - t.s;
          const float dl = v.L(w) - lx;
          if (std::abs(ds) < 1.15f && std::abs(dl) < 1.15f) {
            hit = true;
            break;
          }
        }
      }
      e.hit[static_cast<size_t>(lane)] = hit;
    }
    events_.push_back(e);
  }

  struct Part {
    size_t barrier;  // index into barriers_
    glm::vec3 centre;
  };
  struct Turn {
    float s, cos, sin;
  };

  HeadlessGame* game_;
  const BotOptions* options_;
  std::vector<Watched> watched_;
  // The window: indices into watched_ (the turn and finish marks apart), and the runner's
  // frame it was chosen for.
  std::vector<uint32_t> window_, marks_;
  long readClock_ = 0;  // Rows calls so far: spreads the reads of far things over frames
  bool windowKnown_ = false;
  glm::vec3 windowF_{0.f}, windowP_{0.f};
  float windowC_ = 0.f;
  bool windowAlongZ_ = true;
  // This frame's rows and their events (and the scratch lists they are made with).
  std::vector<Row> rows_;
  std::vector<Event> events_, merged_;
  std::vector<const engine::GameObject*> barriers_;
  std::vector<Part> parts_;
  std::vector<Turn> turns_;
  // The rows as the plan sees them, and the plans kept from frame to frame (the one that
  // may use the buttons, and the one without them for when nothing survives).
  std::vector<RowKey> rowKeys_;
  std::vector<EventKey> eventKeys_;
  Planner planner_, furthest_;
  float target_ = 0.f;
  float ballUntil_ = -1.f;  // game time until which a ball fired is still on its way
};

HeadlessOptions SavesForLevel(int level, const BotOptions& options) {
  HeadlessOptions o;
  o.contentRoot = options.contentRoot;
  if (options.seed != 0) o.seed = options.seed;
  o.effects = options.effects;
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
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;  // not a map, or a number no level reaches
    levels.push_back(std::stoi(digits));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

// ---------------------------------------------------------------------------------------------
// The driver: one frame of the bot's hands on a running game.

// A human's hands on the bot's plan: a new target lane is acted on only after a reaction
// time, and a steer ends off the lane by an aiming error, both drawn from the bot's seed.
class HumanHands {
 public:
  explicit HumanHands(const BotOptions& o) : options_(o), random_(o.seed * 7919u + 17u) {}
  bool Active() const { return options_.reactionMax > 0.f || options_.aimNoise > 0.f; }

  // The offset to steer for now, given the plan's target at game time `now`.
  float Aim(float planned, float now) {
    if (planned != lastPlanned_) {
      std::uniform_real_distribution<float> reaction(options_.reactionMin, options_.reactionMax);
      pending_.push_back({now + reaction(random_), planned});
      lastPlanned_ = planned;
    }
    while (!pending_.empty() && pending_.front().at <= now) {
      std::normal_distribution<float> error(0.f, options_.aimNoise);
      const float off = options_.aimNoise > 0.f ? error(random_) : 0.f;
      aim_ = std::clamp(pending_.front().target + off, -2.f, 2.f);
      pending_.pop_front();
    }
    return aim_;
  }
  // A new runner: nothing pending, steering from the middle.
  void Reset() {
    pending_.clear();
    lastPlanned_ = std::numeric_limits<float>::quiet_NaN();
    aim_ = 0.f;
  }

 private:
  struct Pending {
    float at;
    float target;
  };
  BotOptions options_;
  std::mt19937 random_;
  std::deque<Pending> pending_;
  float lastPlanned_ = std::numeric_limits<float>::quiet_NaN();
  float aim_ = 0.f;
};

struct BotDriver::Impl {
  Impl(HeadlessGame& g, const BotOptions& o) : game(g), options(o), bot(g, options), hands(o) {}
  HeadlessGame& game;
  BotOptions options;
  Bot bot;
  HumanHands hands;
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
    m.bot.Watch();
    m.hands.Reset();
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
    d = m.bot.Think(*runner, *controller, screen);
    axis = d.axis;
    if (m.hands.Active() && d.steering)
      axis = Bot::AxisTowards(m.hands.Aim(d.target, game.GameTime()), d.x,
                              runner->sidewaysSpeed * options.dt);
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
  const HeadlessOptions launch = SavesForLevel(level, options);
  HeadlessGame game(launch);
  if (options.record) game.StartRecording(LaunchJson(launch, "Loading"));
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
  if (options.record) result.replay = WriteReplay(game.Recorded());
  return result;
}

}  // namespace stackrunner::tools
