// MapBuilder: a level's track form to its map template.
//
// Geometry
// - Straight i runs from its start point P_i (on the centre line, road top y = 0) along its
//   heading f for `length` units; lane l lies l units along the right-hand side r.
// - A turn after straight i: the corner square (5 x 5) is centred at C = end_i + 2.5 f_i and
//   the next straight starts at C + 2.5 f_{i+1}. The corner belongs to the next straight's
//   ground piece, which reaches back over it, so the old piece ends at the corner's edge.
// - A quarter turn takes 0.6 s and blends the heading from old to new, so the runner goes on
//   about 0.3 v along the old heading while it turns. Its turn trigger is therefore placed
//   TurnLead(v) before the corner centre, with v the speed the runner will have there (the
//   speed zones before the turn are followed with the game's own rule), and the runner comes
//   out of the turn on the new centre line whatever lane it took the turn in. The trigger
//   reaches ZoneDepth(v) forward from that edge: a frame may last up to the engine's longest
//   (kMaximumDeltaTime), and the runner, which moves once a frame, must not step over it.
// - The path (TweenPath) starts at the runner and has a way-point where each turn starts, at
//   each checkpoint flag and at the finish line; CheckPointMark holds, per flag in track
//   order, the index of the flag's own way-point, so the road bar's flag distances are exactly
//   the path distances of the flags, and they match the run distance the runner measures
//   when it reaches the flag (within a unit; see the path below).
// - After the finish line: a ladder of 20 steps, step k a block k high and stepDepth deep
//   with its multiplier trigger at road level, then the end trigger, ZoneDepth deep too.
// Everything is written in a fixed order with coordinates rounded to 1/1000, so building the
// same source again gives the same file.

#include "tools/MapBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/content/ComponentType.h"
#include "engine/content/FieldInfo.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/time/Time.h"
#include "tools/MapBuildSteps.h"

namespace stackrunner::tools {

namespace {

using Json = nlohmann::ordered_json;

constexpr float kRoadWidth = 5.f;
constexpr float kHalfRoad = kRoadWidth * 0.5f;
constexpr float kCornerHalf = kHalfRoad;  // the corner square is one road width across
constexpr float kFirstGroundBack = 10.f;  // road behind the runner's start
constexpr float kRailOffset = 2.65f;      // rails just outside the road's edges
// Ladder steps, world units along the road: at least this deep, and deep enough that the
// runner spends kStepSeconds on each at the speed it reaches them with. Each step entered
// checks the stack 0.1 s later; a step entered before the previous check has run would check
// an emptied stack a second time and end the run twice.
constexpr float kMinStepDepth = 2.5f;
constexpr float kStepSeconds = 0.25f;
constexpr int kLadderSteps = 20;
constexpr float kLadderStart = 4.f;    // finish line to the first step
constexpr float kRunnerHeight = 0.5f;  // the runner's origin above the road's top

float Round(float v) {
  float r = std::round(v * 1000.f) / 1000.f;
  if (r == 0.f) r = 0.f;  // no "-0" in the files
  return r;
}

Json Vec(const glm::vec3& v) {
  return Json::array({Round(v.x), Round(v.y), Round(v.z)});
}

glm::vec3 Forward(int heading) {
  static const glm::vec3 kF[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
  return kF[heading & 3];
}

glm::vec3 Right(int heading) {
  return Forward(heading + 1);
}

float YawOf(int heading) {
  return 90.f * static_cast<float>(heading & 3);
}

// A transform with only what differs from the identity.
Json Transform(const glm::vec3& position, float yaw = 0.f, const glm::vec3& scale = glm::vec3(1.f),
               const glm::vec3& euler = glm::vec3(0.f)) {
  Json t = Json::object();
  t["position"] = Vec(position);
  glm::vec3 rotation = euler;
  rotation.y += yaw;
  if (rotation != glm::vec3(0.f)) t["rotation"] = Vec(rotation);
  if (scale != glm::vec3(1.f)) t["scale"] = Vec(scale);
  return t;
}

// An instance of a piece template; an empty name keeps the template's own.
Json Instance(const std::string& path, const std::string& name, Json transform) {
  Json o = Json::object();
  o["template"] = path;
  if (!name.empty()) o["name"] = name;
  o["transform"] = std::move(transform);
  return o;
}

Json Visual(const std::string& name, const char* mesh, const std::string& material, Json transform,
            bool shadow = false) {
  Json renderer = {{"type", "MeshRenderer"}, {"mesh", mesh}, {"material", material}};
  if (!shadow) renderer["castShadow"] = false;
  return Json{
      {"name", name}, {"transform", std::move(transform)}, {"components", Json::array({renderer})}};
}

// A road or rail instance in the theme's material (a default-dressed map keeps the piece's).
void Dress(Json& instance, const LevelTheme& theme, const std::string& material) {
  if (theme.name.empty()) return;
  instance["components"] = Json::array({{{"type", "MeshRenderer"}, {"material", material}}});
}

// Deterministic scenery placement: the same seed gives the same islands on every machine.
class SceneryRandom {
 public:
  explicit SceneryRandom(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  float Next() {  // [0, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffffu) / 16777216.f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t state_;
};

using mapsteps::Leg;
using mapsteps::Rect;

void AddProblem(std::vector<SourceProblem>& problems, const LevelSource& level, int line,
                std::string message) {
  problems.push_back({level.file, line, std::move(message)});
}

// One box of a seven-segment digit: segments a..g as the usual display names them.
void AddDigit(Json& children, char c, float x, float y, float w, float h, float z,
              const std::string& prefix) {
  static const std::array<const char*, 10> kSegments = {
      "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
  const float t = 0.09f;  // stroke
  const float halfW = w * 0.5f;
  const float halfH = h * 0.5f;
  struct Seg {
    char id;
    float cx, cy, sx, sy;
  };
  const Seg segs[] = {
      {'a', 0.f, halfH, w, t},
      {'b', halfW, halfH * 0.5f, t, halfH},
      {'c', halfW, -halfH * 0.5f, t, halfH},
      {'d', 0.f, -halfH, w, t},
      {'e', -halfW, -halfH * 0.5f, t, halfH},
      {'f', -halfW, halfH * 0.5f, t, halfH},
      {'g', 0.f, 0.f, w, t},
  };
  if (c == 'x') {
    for (int i = 0; i < 2; ++i)
      children.push_back(Visual(prefix + "x" + std::to_string(i), "Box", "Track/Digit",
                                Transform({x, y - halfH * 0.35f, z}, 0.f, {t, h * 0.62f, 0.04f},
                                          {0.f, 0.f, i == 0 ? 40.f : -40.f})));
    return;
  }
  const char* lit = kSegments[static_cast<size_t>(c - '0')];
  for (const Seg& s : segs)
    if (std::string(lit).find(s.id) != std::string::npos)
      children.push_back(Visual(prefix + s.id, "Box", "Track/Digit",
                                Transform({x + s.cx, y + s.cy, z}, 0.f, {s.sx, s.sy, 0.04f})));
}

}  // namespace

float RunnerTuning::AfterZone(float speed, int zone) const {
  const float afterTurn = forwardSpeedNormal * SpeedRatio;
  switch (zone) {
    case 1:
      return speed == afterTurn ? forwardSpeedTurn1 : speed;
    case 2:
      return speed <= afterTurn ? forwardSpeedTurn2 : speed;
    case 3:
      return speed <= forwardSpeedTurn2 ? forwardSpeedTurn3 : speed;
    default:
      return speed;
  }
}

RunnerTuning ReadRunnerTuning(const std::string& runnerTemplate,
                              std::vector<SourceProblem>& problems) {
  RunnerTuning tuning;
  std::shared_ptr<const engine::Template> tpl = engine::Resources::Load(runnerTemplate);
  if (tpl == nullptr) {
    problems.push_back({"Resources/" + runnerTemplate + ".json", 0,
                        "no runner template; placing turns for the default speeds"});
    return tuning;
  }
  bool found = false;
  for (const engine::ComponentSpec& c : tpl->Root().components) {
    if (c.type == nullptr || c.type->Name() != "PlayerMoverment") continue;
    found = true;
    for (const engine::FieldValue& f : c.fields) {
      if (f.field == nullptr || !f.value.is_number()) continue;
      const std::string& n = f.field->Name();
      const float v = f.value.get<float>();
      if (n == "forwardSpeed") tuning.forwardSpeed = v;
      if (n == "forwardSpeedNormal") tuning.forwardSpeedNormal = v;
      if (n == "SpeedRatio") tuning.SpeedRatio = v;
      if (n == "forwardSpeedTurn1") tuning.forwardSpeedTurn1 = v;
      if (n == "forwardSpeedTurn2") tuning.forwardSpeedTurn2 = v;
      if (n == "forwardSpeedTurn3") tuning.forwardSpeedTurn3 = v;
      if (n == "sidewaysSpeed") tuning.sidewaysSpeed = v;
    }
  }
  if (!found)
    problems.push_back({tpl->File(), 0,
                        "the runner template has no PlayerMoverment on its root; "
                        "placing turns for the default speeds"});
  return tuning;
}

std::string WallColumnPath(int height, bool stone) {
  return std::string("Maps/Pieces/Walls/") + (stone ? "Stone" : "Wall") + std::to_string(height);
}

Json BuildWallColumnTemplate(int height, bool stone) {
  Json boxes = Json::array();
  for (int row = 0; row < height; ++row) {
    Json box = Instance(stone ? "Maps/Pieces/StoneBox" : "Maps/Pieces/WallBox",
                        "Box" + std::to_string(row + 1),
                        Transform({0.f, static_cast<float>(row) + 0.5f, 0.f}));
    // The box's row in its wall: its world height's whole part, modulo 10 (walls stand on
    // the road, whose top is at height 0).
    box["components"] = Json::array({{{"type", "Obstacle"}, {"levelCube", row % 10}}});
    boxes.push_back(std::move(box));
  }
  return Json{{"name", std::string(stone ? "Stone" : "Wall") + std::to_string(height)},
              {"children", std::move(boxes)}};
}

Json BuildLadderTemplate() {
  Json steps = Json::array();
  for (int k = 1; k <= kLadderSteps; ++k) {
    const float height = static_cast<float>(k);
    const float z = static_cast<float>(k - 1) + 0.5f;
    Json step = {{"name", "Step" + std::to_string(k)},
                 {"tag", "LadderCollider"},
                 {"transform", Transform({0.f, 0.5f, z})}};
    step["components"] = Json::array(
        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec({kRoadWidth, 1.f, 0.96f})}},
         {{"type", "LadderCollider"}, {"ladderNumber", k}}});
    Json children = Json::array();
    Json block = {
        {"name", "Block"},
        {"tag", "Obstacle"},
        {"layer", "Ground"},
        {"transform", Transform({0.f, height * 0.5f - 0.5f, 0.f}, 0.f, {kRoadWidth, height, 1.f})}};
    block["components"] = Json::array({{{"type", "BoxCollider"}, {"size", Vec({1.f, 1.f, 1.f})}},
                                       {{"type", "MeshRenderer"},
                                        {"mesh", "Box"},
                                        {"material", "Track/Ladder" + std::to_string(k)}}});
    children.push_back(std::move(block));
    // "x" and the number on the step's face, over the step below it.
    const std::string label = std::to_string(k).insert(0, 1, 'x');
    const float charW = 0.38f, charH = 0.62f, gap = 0.18f;
    const float total =
        static_cast<float>(label.size()) * charW + static_cast<float>(label.size() - 1) * gap;
    float x = -total * 0.5f + charW * 0.5f;
    Json digits = {{"name", "Label"}, {"children", Json::array()}};
    for (size_t c = 0; c < label.size(); ++c) {
      AddDigit(digits["children"], label[c], x, height - 1.f, charW, charH, -0.51f,
               std::to_string(c).insert(0, 1, 'C'));
      x += charW + gap;
    }
    children.push_back(std::move(digits));
    step["children"] = std::move(children);
    steps.push_back(std::move(step));
  }
  return Json{{"name", "Ladder"}, {"children", std::move(steps)}};
}

glm::vec2 AxisChangeInTurn(float lead, float speed) {
  // The blended turn: the heading weight w = t / 0.6 s goes from the old heading to the new
  // one, so the runner moves v (1 - w) along the old axis and v w along the new one. Its
  // contact volume (1 x 1, turning) reaches the corner square, and so the new straight's
  // ground, when its front passes the corner's near edge.
  constexpr float kTurnSeconds = 0.6f;
  constexpr float kStep = 1.f / 480.f;
  float along = 0.f, across = 0.f;
  for (float t = 0.f; t < kTurnSeconds; t += kStep) {
    const float w = t / kTurnSeconds;
    const float angle = glm::radians(90.f * w);
    const float half = 0.5f * (std::abs(std::cos(angle)) + std::abs(std::sin(angle)));
    if (-lead + along + half > -kCornerHalf) break;
    along += speed * (1.f - w) * kStep;
    across += speed * w * kStep;
  }
  return {along, across};
}

// Depth of a zone that ends the run or turns it: the runner moves once a frame, by up to
// speed x kMaximumDeltaTime, and its contact volume (1 deep) must overlap the zone at some
// frame whatever the frame's length.
float ZoneDepth(float speed) {
  return std::max(1.f, Round(speed * engine::kMaximumDeltaTime));
}

float TurnLead(float speed) {
  // The blended quarter turn (150 degrees per second) carries the runner on 0.3 v along the
  // old heading; one physics step of lateness at the trigger adds about 0.01 v.
  return 0.31f * speed;
}

namespace mapsteps {

glm::vec3 Leg::At(float s, float lane, float y) const {
  return start + Forward(heading) * s + Right(heading) * lane + glm::vec3(0.f, y, 0.f);
}

Rect Leg::Footprint(float from, float to, float halfWidth) const {
  const glm::vec3 a = At(from, -halfWidth);
  const glm::vec3 b = At(to, halfWidth);
  return {std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z)};
}

std::vector<Leg> PlanLegs(const LevelSource& level, const RunnerTuning& tuning,
                          std::vector<SourceProblem>& problems) {
  std::vector<Leg> legs;
  int heading = 0;
  glm::vec3 start(0.f);
  float speed = tuning.forwardSpeed;
  for (size_t i = 0; i < level.straights.size(); ++i) {
    const Straight& s = level.straights[i];
    Leg g;
    g.heading = heading;
    g.start = start;
    g.length = s.length;
    g.groundFrom = i == 0 ? -kFirstGroundBack : -2.f * kCornerHalf;
    g.groundTo = s.length;
    g.turnAfter = i + 1 < level.straights.size() ? level.straights[i + 1].turnBefore : Turn::None;
    std::vector<const TrackItem*> zones;
    for (const TrackItem& item : s.items)
      if (item.kind == TrackItem::Kind::Speed) zones.push_back(&item);
    std::stable_sort(zones.begin(), zones.end(),
                     [](const TrackItem* a, const TrackItem* b) { return a->at < b->at; });
    for (const TrackItem* z : zones) speed = tuning.AfterZone(speed, z->speed);
    g.speedAtEnd = speed;
    if (g.turnAfter != Turn::None) {
      const float corner = s.length + kCornerHalf;
      // Near edge of the trigger: the contact volume is 1 deep, so it touches the trigger
      // when the runner's origin is half a unit before it.
      g.triggerAt = corner - TurnLead(speed) + 0.5f;
      for (const TrackItem* z : zones)
        if (z->at + 1.5f > g.triggerAt)
          AddProblem(problems, level, z->line,
                     "speed zone inside the turn at the end of the straight");
      const glm::vec3 c = g.At(corner);
      heading = g.turnAfter == Turn::Right ? heading + 1 : heading + 3;
      heading &= 3;
      start = c + Forward(heading) * kCornerHalf;
      speed = tuning.forwardSpeedNormal * tuning.SpeedRatio;
    }
    legs.push_back(g);
  }
  if (!legs.empty()) {
    Leg& last = legs.back();
    last.groundTo = last.length + kLadderStart + StepDepth(legs) * kLadderSteps + 4.f;
  }
  return legs;
}

float StepDepth(const std::vector<Leg>& legs) {
  return legs.empty() ? kMinStepDepth
                      : std::max(kMinStepDepth, legs.back().speedAtEnd * kStepSeconds);
}

void CheckCrossings(const LevelSource& level, const std::vector<Leg>& legs,
                    std::vector<SourceProblem>& problems) {
  for (size_t i = 0; i < legs.size(); ++i)
    for (size_t j = i + 2; j < legs.size(); ++j) {
      const Rect a = legs[i].Footprint(legs[i].groundFrom, legs[i].groundTo, kHalfRoad);
      const Rect b = legs[j].Footprint(legs[j].groundFrom, legs[j].groundTo, kHalfRoad);
      if (a.Overlaps(b, 3.f))
        AddProblem(problems, level, level.straights[j].line,
                   "this straight runs into the straight of line " +
                       std::to_string(level.straights[i].line) + "; lengthen or shorten one");
    }
}

void CheckItemPlaces(const LevelSource& level, const std::vector<Leg>& legs,
                     std::vector<SourceProblem>& problems) {
  // Items stay off the corners: out of the turn at the end of their straight, and a little
  // after the corner (or the start) at the beginning.
  for (size_t i = 0; i < legs.size(); ++i) {
    const Straight& s = level.straights[i];
    for (const TrackItem& item : s.items) {
      const std::string what = KeywordOf(item.kind);
      if (item.at < 2.f)
        AddProblem(problems, level, item.line,
                   what +
                       " is closer than 2 to the start of its straight; the runner is "
                       "still turning (or standing) there");
      if (legs[i].turnAfter != Turn::None && item.kind != TrackItem::Kind::Speed &&
          item.at + item.Extent() > legs[i].triggerAt - 1.f)
        AddProblem(problems, level, item.line,
                   what + " is inside the turn at the end of its straight; keep it before " +
                       std::to_string(static_cast<int>(legs[i].triggerAt - 1.f)));
      if (i + 1 == legs.size() && item.at + item.Extent() > s.length - 1.f)
        AddProblem(problems, level, item.line,
                   what + " is on the finish line; keep it before " +
                       std::to_string(static_cast<int>(s.length - 1.f)));
    }
  }
}

std::vector<Rect> Footprints(const std::vector<Leg>& legs) {
  std::vector<Rect> footprints;
  for (const Leg& g : legs) footprints.push_back(g.Footprint(g.groundFrom, g.groundTo, kHalfRoad));
  return footprints;
}

namespace {

// The road pieces of one leg, appended to `road`.
class RoadPieces {
 public:
  RoadPieces(Json& road, const LevelTheme& theme) : road_(road), theme_(theme) {}

  void Ground(const Leg& g, float from, float to, const char* piece, float thickness) {
    const bool alongX = (g.heading & 1) != 0;
    const glm::vec3 centre = g.At((from + to) * 0.5f, 0.f, -thickness * 0.5f);
    Json ground =
        Instance(std::string("Maps/Pieces/") + piece, "",
                 Transform(centre, alongX ? 90.f : 0.f, {kRoadWidth, thickness, to - from}));
    if (std::string(piece) == "Road") Dress(ground, theme_, theme_.road);
    road_.push_back(std::move(ground));
  }

  void Rail(const Leg& g, float from, float to, float side) {
    if (to - from < 0.05f) return;
    const bool alongX = (g.heading & 1) != 0;
    const glm::vec3 centre = g.At((from + to) * 0.5f, side * kRailOffset, 0.12f);
    Json piece = Instance("Maps/Pieces/Rail", "",
                          Transform(centre, alongX ? 90.f : 0.f, {0.3f, 0.3f, to - from}));
    Dress(piece, theme_, theme_.rail);
    road_.push_back(std::move(piece));
  }

  // Road spans and bridge decks in track order, so the pieces touched last are the ones ahead.
  void Surface(const Leg& g, const std::vector<std::pair<float, float>>& bridges) {
    float from = g.groundFrom;
    std::vector<std::pair<float, float>> roadSpans;
    for (const auto& [b0, b1] : bridges) {
      if (b0 > from) roadSpans.emplace_back(from, b0);
      from = std::max(from, b1);
    }
    if (g.groundTo > from) roadSpans.emplace_back(from, g.groundTo);
    size_t bi = 0;
    for (const auto& [r0, r1] : roadSpans) {
      while (bi < bridges.size() && bridges[bi].first < r0) {
        Ground(g, bridges[bi].first, bridges[bi].second, "BridgeDeck", 0.4f);
        ++bi;
      }
      Ground(g, r0, r1, "Road", 1.f);
    }
    for (; bi < bridges.size(); ++bi)
      Ground(g, bridges[bi].first, bridges[bi].second, "BridgeDeck", 0.4f);
  }

  // Rails: the side a turn goes to opens at the corners; the other side closes them.
  void Rails(const Leg& g, bool first, Turn turnBefore,
             const std::vector<std::pair<float, float>>& bridges) {
    const float turnSideBefore = turnBefore == Turn::Right  ? 1.f
                                 : turnBefore == Turn::Left ? -1.f
                                                            : 0.f;
    const float turnSideAfter = g.turnAfter == Turn::Right  ? 1.f
                                : g.turnAfter == Turn::Left ? -1.f
                                                            : 0.f;
    for (float side : {-1.f, 1.f}) {
      float r0 = g.groundFrom;
      if (!first && side == turnSideBefore) r0 = 0.f;
      float r1 = g.groundTo;
      if (g.turnAfter != Turn::None && side == -turnSideAfter) r1 = g.length + 2.f * kCornerHalf;
      float at = r0;
      for (const auto& [b0, b1] : bridges) {
        Rail(g, at, std::min(b0, r1), side);
        at = std::max(at, b1);
      }
      Rail(g, at, r1, side);
    }
  }

  // Wooden posts and hand rails along each deck.
  void BridgeRails(const Leg& g, const std::vector<std::pair<float, float>>& bridges) {
    for (const auto& [b0, b1] : bridges) {
      for (float side : {-1.f, 1.f}) {
        const int posts = std::max(2, static_cast<int>((b1 - b0) / 2.f) + 1);
        for (int p = 0; p < posts; ++p) {
          const float at = b0 + (b1 - b0) * static_cast<float>(p) / static_cast<float>(posts - 1);
          road_.push_back(Visual("Post", "Box", "Track/WoodDark",
                                 Transform(g.At(at, side * kRailOffset, 0.45f), YawOf(g.heading),
                                           {0.22f, 0.9f, 0.22f})));
        }
        road_.push_back(Visual("HandRail", "Box", "Track/Wood",
                               Transform(g.At((b0 + b1) * 0.5f, side * kRailOffset, 0.85f),
                                         YawOf(g.heading), {0.16f, 0.12f, b1 - b0})));
      }
    }
  }

 private:
  Json& road_;
  const LevelTheme& theme_;
};

// Where the bridges of straight `s` cut its road, in order.
std::vector<std::pair<float, float>> BridgeSpans(const Straight& s) {
  std::vector<std::pair<float, float>> bridges;
  for (const TrackItem& item : s.items)
    if (item.kind == TrackItem::Kind::Bridge) bridges.emplace_back(item.at, item.at + item.length);
  std::sort(bridges.begin(), bridges.end());
  return bridges;
}

}  // namespace

Json BuildRoad(const LevelSource& level, const std::vector<Leg>& legs, const LevelTheme& theme) {
  Json road = Json::array();
  RoadPieces pieces(road, theme);
  for (size_t i = 0; i < legs.size(); ++i) {
    const Straight& s = level.straights[i];
    // Bridges cut the road; their decks carry the same centre line.
    const std::vector<std::pair<float, float>> bridges = BridgeSpans(s);
    pieces.Surface(legs[i], bridges);
    pieces.Rails(legs[i], i == 0, s.turnBefore, bridges);
    pieces.BridgeRails(legs[i], bridges);
  }
  return road;
}

namespace {

// `count` instances of `path` from `at`, `every` apart along lane `lane`, `y` up.
void AddRow(Json& children, const Leg& g, const char* path, float at, float every, int count,
            int lane, float y) {
  for (int n = 0; n < count; ++n)
    children.push_back(
        Instance(path, "",
                 Transform(g.At(at + every * static_cast<float>(n), static_cast<float>(lane), y),
                           YawOf(g.heading))));
}

Json WallOf(const Leg& g, const TrackItem& item, int number) {
  Json wall = {{"name", "Wall" + std::to_string(number)},
               {"transform", Transform(g.At(item.at + 0.5f), YawOf(g.heading))},
               {"children", Json::array()}};
  for (int lane = 0; lane < kLaneCount; ++lane) {
    const int h = item.heights[static_cast<size_t>(lane)];
    if (h <= 0) continue;
    // One column of boxes per lane, from the road up.
    wall["children"].push_back(
        Instance(WallColumnPath(h, item.stone[static_cast<size_t>(lane)]), "",
                 Transform({static_cast<float>(lane - kLaneReach), 0.f, 0.f})));
  }
  return wall;
}

void AddLava(Json& children, const Leg& g, const TrackItem& item) {
  const float at = item.at;
  const float width = static_cast<float>(item.laneTo - item.laneFrom + 1);
  const float lane = static_cast<float>(item.laneFrom + item.laneTo) * 0.5f;
  const float len = item.length;
  const bool alongX = (g.heading & 1) != 0;
  children.push_back(Instance(
      "Maps/Pieces/Lava", "Lava" + std::to_string(children.size()),
      Transform(g.At(at + len * 0.5f, lane, 0.03f), alongX ? 90.f : 0.f, {width, 0.06f, len})));
  // Embers rising off it, one emitter every 4 units.
  const int emitters = std::max(1, static_cast<int>(std::round(len / 4.f)));
  for (int e = 0; e < emitters; ++e) {
    const float s = at + len * (static_cast<float>(e) + 0.5f) / static_cast<float>(emitters);
    Json embers = Instance("Maps/Pieces/LavaEmbers", "", Transform(g.At(s, lane, 0.1f)));
    embers["components"] = Json::array(
        {{{"type", "ParticleSystem"},
          {"shapeRadius", Round(std::min(width, 4.f) * 0.5f)},
          {"randomSeed", static_cast<int>(std::lround(s * 7.f + lane * 3.f)) % 1000 + 1}}});
    children.push_back(std::move(embers));
  }
}

// One item of leg `g` into `children` (a checkpoint goes to `flags` instead).
void AddItem(Json& children, std::vector<FlagPlace>& flags, int& walls, size_t legIndex,
             const Leg& g, const TrackItem& item) {
  const float at = item.at;
  const float yaw = YawOf(g.heading);
  using K = TrackItem::Kind;
  switch (item.kind) {
    case K::Cube:
      AddRow(children, g, "Cube/CollectCube", at, 0.f, 1, item.lane, 0.5f);
      break;
    case K::Cubes:
      AddRow(children, g, "Cube/CollectCube", at, item.every, item.count, item.lane, 0.5f);
      break;
    case K::CubeRow:
      for (int lane = item.laneFrom; lane <= item.laneTo; ++lane)
        AddRow(children, g, "Cube/CollectCube", at, 0.f, 1, lane, 0.5f);
      break;
    case K::Coin:
      AddRow(children, g, "Maps/Pieces/Coin", at, 0.f, 1, item.lane, 0.9f);
      break;
    case K::Coins:
      AddRow(children, g, "Maps/Pieces/Coin", at, item.every, item.count, item.lane, 0.9f);
      break;
    case K::Gem:
      AddRow(children, g, "Maps/Pieces/Gem", at, 0.f, 1, item.lane, 1.f);
      break;
    case K::Magnet:
      children.push_back(Instance("Maps/Pieces/Magnet", "Magnet",
                                  Transform(g.At(at, static_cast<float>(item.lane), 0.8f), yaw)));
      break;
    case K::Wall:
      children.push_back(WallOf(g, item, ++walls));
      break;
    case K::Lava:
      AddLava(children, g, item);
      break;
    case K::Bridge:
      children.push_back(Instance("Maps/Pieces/BridgeTrigger", "Bridge",
                                  Transform(g.At(std::max(0.f, at - 1.5f) + 0.5f, 0.f, 0.f), yaw)));
      break;
    case K::Barrier: {
      Json barrier = Instance("Maps/Pieces/Barrier", "Barrier", Transform(g.At(at), yaw));
      barrier["components"] =
          Json::array({{{"type", "CylinderBarrier"}, {"duration", Round(item.period)}}});
      children.push_back(std::move(barrier));
      break;
    }
    case K::Speed:
      children.push_back(Instance("Maps/Pieces/Speed" + std::to_string(item.speed),
                                  "Speed" + std::to_string(item.speed),
                                  Transform(g.At(at + 0.75f), yaw)));
      break;
    case K::CheckPoint:
      flags.push_back({legIndex, at});
      break;
  }
}

}  // namespace

TrackItems BuildTrack(const LevelSource& level, const std::vector<Leg>& legs) {
  TrackItems out;
  int walls = 0;
  for (size_t i = 0; i < legs.size(); ++i) {
    const Leg& g = legs[i];
    Json leg = {{"name", "Straight" + std::to_string(i + 1)}, {"children", Json::array()}};
    Json& children = leg["children"];
    std::vector<const TrackItem*> ordered;
    for (const TrackItem& item : level.straights[i].items) ordered.push_back(&item);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TrackItem* a, const TrackItem* b) { return a->at < b->at; });
    for (const TrackItem* item : ordered) AddItem(children, out.flags, walls, i, g, *item);
    if (g.turnAfter != Turn::None) {
      const float depth = ZoneDepth(g.speedAtEnd);
      const bool right = g.turnAfter == Turn::Right;
      children.push_back(Instance(right ? "Maps/Pieces/TurnRight" : "Maps/Pieces/TurnLeft",
                                  right ? "TurnRight" : "TurnLeft",
                                  Transform(g.At(g.triggerAt + depth * 0.5f, 0.f, 0.f),
                                            YawOf(g.heading), {1.f, 1.f, depth})));
    }
    out.track.push_back(std::move(leg));
  }
  return out;
}

Json BuildFlags(const LevelSource& level, const std::vector<Leg>& legs,
                const std::vector<FlagPlace>& flagPlaces, std::vector<SourceProblem>& problems) {
  Json flags = Json::array();
  for (size_t f = 0; f < flagPlaces.size(); ++f) {
    const Leg& g = legs[flagPlaces[f].leg];
    flags.push_back(Instance("Maps/Pieces/Flag", "Flag" + std::to_string(f + 1),
                             Transform(g.At(flagPlaces[f].at + 0.5f), YawOf(g.heading))));
  }
  if (flagPlaces.empty())
    AddProblem(problems, level, 0, "no checkpoint; every level has one to three");
  if (flagPlaces.size() > 3)
    AddProblem(problems, level, 0,
               std::to_string(flagPlaces.size()) + " checkpoints; a level has one to three");
  return flags;
}

Json BuildFinish(const std::vector<Leg>& legs) {
  Json finish = Json::array();
  if (legs.empty()) return finish;
  const Leg& g = legs.back();
  const float yaw = YawOf(g.heading);
  const float line = g.length;
  const float stepDepth = StepDepth(legs);
  // Its confetti is the one in front of the runner's camera, so the win shows it wherever on
  // the ladder the run ends.
  Json finishLine =
      Instance("Maps/Pieces/FinishLine", "FinishLine", Transform(g.At(line + 0.5f), yaw));
  finishLine["components"] =
      Json::array({{{"type", "FinishLine"},
                    {"particleSystemEnd", "Runner/CameraRig/Confetti:ParticleSystem"}}});
  finish.push_back(std::move(finishLine));
  // The ladder is drawn one unit deep per step and stretched to the step depth.
  finish.push_back(Instance("Maps/Pieces/Ladder", "Ladder",
                            Transform(g.At(line + kLadderStart), yaw, {1.f, 1.f, stepDepth})));
  const float end = line + kLadderStart + stepDepth * kLadderSteps + 1.f;
  const float endDepth = ZoneDepth(g.speedAtEnd);
  finish.push_back(Instance("Maps/Pieces/End", "End",
                            Transform(g.At(end + endDepth * 0.5f), yaw, {1.f, 1.f, endDepth})));
  return finish;
}

Path BuildPath(const std::vector<Leg>& legs, const std::vector<FlagPlace>& flags) {
  Path path;
  glm::vec3 last(0.f, kRunnerHeight, 0.f);
  auto addPoint = [&](const glm::vec3& p) {
    const glm::vec3 q = p + glm::vec3(0.f, kRunnerHeight, 0.f);
    path.length += glm::distance(last, q);
    last = q;
    path.wayPoints.push_back(Vec(q));
    return static_cast<int>(path.wayPoints.size()) - 1;
  };
  size_t nextFlag = 0;
  for (size_t i = 0; i < legs.size(); ++i) {
    const Leg& g = legs[i];
    const float lead = TurnLead(g.speedAtEnd);
    const float corner = g.length + kCornerHalf;
    const float legEnd = g.turnAfter != Turn::None ? corner - lead : g.length;
    while (nextFlag < flags.size() && flags[nextFlag].leg == i && flags[nextFlag].at < legEnd) {
      path.marks.push_back(addPoint(g.At(flags[nextFlag].at)));
      path.flagDistances.push_back(path.length);
      ++nextFlag;
    }
    if (g.turnAfter != Turn::None) {
      // Where the turn starts, and where the runner is when it starts counting along the new
      // straight's axis (it measures its run along one axis at a time). The next way-point is
      // further along the new straight, so the long diagonal to it is within a few tenths of
      // what the runner counts there.
      addPoint(g.At(corner - lead));
      const glm::vec2 flip = AxisChangeInTurn(lead, g.speedAtEnd);
      const float side = g.turnAfter == Turn::Right ? 1.f : -1.f;
      addPoint(g.At(corner - lead + flip.x, side * flip.y));
    } else {
      addPoint(g.At(g.length));
    }
  }
  return path;
}

Json BuildScenery(const LevelSource& level, const std::vector<Leg>& legs,
                  const std::vector<Rect>& footprints, const LevelTheme& theme) {
  Json scenery = Json::array();
  float totalWeight = 0.f;
  for (const SceneryPiece& p : theme.scenery) totalWeight += p.weight;
  if (totalWeight <= 0.f) return scenery;
  SceneryRandom random(static_cast<uint32_t>(level.seed));
  std::vector<Rect> taken = footprints;
  for (const Leg& g : legs) {
    for (float at = g.groundFrom + 6.f; at < g.groundTo;
         at += random.Range(theme.sceneryGap.x, theme.sceneryGap.y)) {
      const float side = random.Next() < 0.5f ? -1.f : 1.f;
      const float lateral = side * random.Range(theme.sceneryNear, theme.sceneryFar);
      const glm::vec3 p = g.At(at, lateral);
      float pick = random.Next() * totalWeight;
      const SceneryPiece* piece = &theme.scenery.back();
      for (const SceneryPiece& candidate : theme.scenery) {
        if (pick < candidate.weight) {
          piece = &candidate;
          break;
        }
        pick -= candidate.weight;
      }
      const float size = std::round(random.Range(0.8f, 1.25f) * 100.f) / 100.f;
      const float radius = piece->radius * size;
      const Rect r{p.x - radius, p.z - radius, p.x + radius, p.z + radius};
      bool clear = true;
      for (const Rect& t : taken) clear = clear && !r.Overlaps(t, 3.f);
      if (!clear) continue;
      taken.push_back(r);
      scenery.push_back(Instance("Maps/Scenery/" + piece->piece, "",
                                 Transform({p.x, theme.groundHeight, p.z},
                                           std::round(random.Range(0.f, 360.f)), glm::vec3(size))));
    }
  }
  return scenery;
}

Json BuildEnvironment(const std::vector<Rect>& footprints, const LevelTheme& theme) {
  // The sea under everything (the sun rides with the runner's camera).
  Rect bounds = footprints.empty() ? Rect{0, 0, 0, 0} : footprints.front();
  for (const Rect& r : footprints)
    bounds = {std::min(bounds.x0, r.x0), std::min(bounds.z0, r.z0), std::max(bounds.x1, r.x1),
              std::max(bounds.z1, r.z1)};
  const glm::vec3 seaCentre((bounds.x0 + bounds.x1) * 0.5f, theme.groundHeight,
                            (bounds.z0 + bounds.z1) * 0.5f);
  const glm::vec3 seaSize(std::ceil(bounds.x1 - bounds.x0) + 400.f, 1.f,
                          std::ceil(bounds.z1 - bounds.z0) + 400.f);
  Json environment = {
      {"name", "Environment"},
      {"children",
       Json::array({Visual("Sea", "Plane", theme.ground, Transform(seaCentre, 0.f, seaSize))})}};
  if (!theme.look.empty()) {
    Json look = {{"type", "SceneLook"}};
    for (const auto& [key, value] : theme.look.items()) look[key] = value;
    environment["components"] = Json::array({look});
  }
  return environment;
}

}  // namespace mapsteps

Json BuildMap(const LevelSource& level, const RunnerTuning& tuning,
              std::vector<SourceProblem>& problems, MapLayout* layout,
              const LevelTheme* themeGiven) {
  using namespace mapsteps;
  const LevelTheme defaultTheme;
  const LevelTheme& theme = themeGiven != nullptr ? *themeGiven : defaultTheme;

  const std::vector<Leg> legs = PlanLegs(level, tuning, problems);
  CheckCrossings(level, legs, problems);
  CheckItemPlaces(level, legs, problems);
  const std::vector<Rect> footprints = Footprints(legs);
  Json road = BuildRoad(level, legs, theme);
  TrackItems items = BuildTrack(level, legs);
  Json flags = BuildFlags(level, legs, items.flags, problems);
  Json finish = BuildFinish(legs);
  const Path path = BuildPath(legs, items.flags);
  Json scenery = BuildScenery(level, legs, footprints, theme);

  // Assembled: the path, the sun and sea, the road, flags, items, finish, scenery, runner.
  Json map = Json::object();
  map["name"] = "Map" + std::to_string(level.map);
  Json markJson = Json::array();
  for (int m : path.marks) markJson.push_back(m);
  Json manager = {
      {"type", "MapManager"}, {"trackPath", "Path:TweenPath"}, {"CheckPointMark", markJson}};
  if (!level.title.empty()) manager["levelName"] = level.title;
  map["components"] = Json::array({manager});
  Json children = Json::array();
  children.push_back(
      {{"name", "Path"},
       {"transform", Transform({0.f, kRunnerHeight, 0.f})},
       {"components", Json::array({{{"type", "TweenPath"}, {"wayPoints", path.wayPoints}}})}});
  children.push_back(BuildEnvironment(footprints, theme));
  children.push_back({{"name", "Road"}, {"children", std::move(road)}});
  children.push_back({{"name", "Flags"}, {"children", std::move(flags)}});
  children.push_back({{"name", "Track"}, {"children", std::move(items.track)}});
  children.push_back({{"name", "Finish"}, {"children", std::move(finish)}});
  children.push_back({{"name", "Scenery"}, {"children", std::move(scenery)}});
  children.push_back(Instance("Player/Runner", "Runner", Transform({0.f, kRunnerHeight, 0.f})));
  map["children"] = std::move(children);

  if (layout != nullptr) {
    layout->legs.clear();
    for (const Leg& g : legs)
      layout->legs.push_back(
          {g.heading, g.start.x, g.start.z, g.length, g.speedAtEnd, g.triggerAt});
    layout->flagPathDistance = path.flagDistances;
    layout->pathLength = path.length;
    layout->checkPoints = static_cast<int>(items.flags.size());
  }
  return map;
}

}  // namespace stackrunner::tools
