// LevelGenerator: beats along straights. A beat is a supply of cubes in a lane, then a
// challenge; between beats the runner has room to steer. The draft tracks `stack_`, the
// cubes a careful player holds at each point (what the road gave, minus what the challenges
// cost on the cheapest way through), and `lane_`, where that player is, so each challenge
// leaves a way through at a cost the stack can pay. Difficulty moves the way through further
// from where the runner is, narrows it, and raises what the other lanes cost.

#include "tools/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace stackrunner::tools {

namespace {

constexpr int kLanes = 5;

class Draft {
 public:
  explicit Draft(const GeneratorRequest& r)
      : r_(r), d_(std::clamp(r.difficulty, 0.f, 1.f)), random_(r.seed * 2654435761u + 7u) {}

  std::string Write() {
    out_ << "# Map " << r_.map << ": drafted by `stackrunner-cli generate-level --seed " << r_.seed
         << " --length " << static_cast<int>(r_.length) << " --difficulty " << d_
         << "`; edit freely.\n";
    out_ << "map " << r_.map << "\n";
    if (!r_.title.empty()) out_ << "title " << r_.title << "\n";
    if (!r_.theme.empty()) out_ << "theme " << r_.theme << "\n";
    out_ << "\n";
    const int straights =
        Has("turns") ? std::max(2, static_cast<int>(std::lround(r_.length / 80.f))) : 1;
    // Checkpoints: one to three, on straights spread over the level.
    const int flags = Has("checkpoints") ? std::min(3, straights) : (straights > 2 ? 2 : 1);
    std::set<int> flagOn;
    for (int f = 0; f < flags; ++f)
      flagOn.insert(std::min(straights - 1, (f * straights) / flags + (straights > 1 ? 1 : 0)));
    if (flagOn.size() < static_cast<size_t>(flags)) flagOn.insert(0);
    bool right = Chance(0.5f);
    ballUsed_ = false;
    for (int i = 0; i < straights; ++i) {
      const bool last = i + 1 == straights;
      float length = r_.length / static_cast<float>(straights) + Range(-12.f, 12.f);
      length = std::round(std::max(length, 50.f));
      if (last && Has("ladder")) length += 30.f;
      if (i > 0) {
        out_ << "turn " << (right ? "right" : "left") << "\n";
        right = !right;
      }
      out_ << "straight " << static_cast<int>(length) << "\n";
      Fill(length, last, flagOn.count(i) > 0);
    }
    out_ << "finish\n";
    return out_.str();
  }

 private:
  bool Has(const char* m) const { return r_.mechanics.count(m) > 0; }
  float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  bool Chance(float p) { return Range(0.f, 1.f) < p; }
  static int Clamp(int lane) { return std::clamp(lane, -2, 2); }

  // A lane `steps` lanes from the runner's (more with the difficulty), either way.
  int LaneAway(int steps) {
    int to = lane_ + (Chance(0.5f) ? steps : -steps);
    if (to < -2 || to > 2) to = lane_ - (to - lane_);
    return Clamp(to);
  }
  int Reach() {
    return std::clamp(static_cast<int>(std::lround(d_ * 3.f + Range(-0.6f, 0.6f))), 0, 4);
  }

  void Item(float at, const std::string& what, const std::string& note = "") {
    out_ << "  " << static_cast<int>(std::round(at)) << "  " << what;
    if (!note.empty()) out_ << "    # " << note;
    out_ << "\n";
  }

  // Fills one straight from 4 to its clear end with beats.
  void Fill(float length, bool last, bool flag) {
    // Items stay clear of the turn at the end (and of the finish line on the last straight).
    const float end = last ? length - 4.f : length - 10.f;
    float at = 4.f;
    if (Has("speed") && !last && Chance(0.35f + 0.4f * d_) && stack_ >= 3) {
      const int zone = d_ < 0.4f ? 1 : (d_ < 0.75f ? 2 : 3);
      Item(at, "speed " + std::to_string(zone), "faster to the turn");
      at += 4.f;
    }
    bool flagDone = !flag;
    while (at + 14.f < end) {
      at = Supply(at);
      if (!flagDone && at > length * 0.35f) {
        Item(at, "checkpoint");
        at += 6.f;
        flagDone = true;
        continue;
      }
      at = Challenge(at, end);
      at += Range(6.f, 10.f) - 3.f * d_;
    }
    if (!flagDone) Item(std::min(at, end - 1.f), "checkpoint");
    if (last && Has("ladder")) {
      // A long climb: rows of cubes near the end for the ladder.
      for (float a = std::max(at, end - 24.f); a + 2.f < end; a += 4.f) {
        Item(a, "cuberow", "for the ladder");
        stack_ += 1;
      }
    }
  }

  // The most cubes the draft lets a careful player hold before the ladder's own rows: many
  // on an easy level, few on a hard one, so levels end on different ladder steps.
  int StackCap() const {
    return Has("ladder") ? 21 : 5 + static_cast<int>(std::lround(15.f * (1.f - d_)));
  }

  float Supply(float at) {
    const int count = std::clamp(static_cast<int>(std::lround(4.5f - 2.5f * d_ + Range(-1.f, 1.f))),
                                 1, std::clamp(StackCap() - stack_, 1, 6));
    const int lane = LaneAway(Reach() > 1 ? 1 : 0);
    Item(at, "cubes " + std::to_string(lane) + " x" + std::to_string(count));
    if (Chance(0.6f)) {
      const int coinLane = LaneAway(Int(1, 2));
      if (coinLane != lane)
        Item(at,
             "coins " + std::to_string(coinLane) + " x" + std::to_string(std::min(6, count + 2)));
    }
    // Two coins right after the cubes, in their lane: whoever takes the cubes gets a reward.
    Item(at + 2.f * static_cast<float>(count), "coins " + std::to_string(lane) + " x2");
    stack_ += count;
    lane_ = lane;
    return at + 2.f * static_cast<float>(count) + 4.f;
  }

  float Challenge(float at, float end) {
    std::vector<const char*> kinds;
    for (const char* k : {"walls", "lava", "magnets", "barriers", "stones", "bridges", "balls"})
      if (Has(k)) kinds.push_back(k);
    if (kinds.empty()) return at;
    const std::string kind = kinds[static_cast<size_t>(Int(0, static_cast<int>(kinds.size()) - 1))];
    if (kind == "lava" && at + 14.f < end) return Lava(at);
    if (kind == "magnets" && at + 20.f < end) return Magnet(at);
    if (kind == "barriers") return Barrier(at);
    if (kind == "bridges" && at + 22.f < end) return Bridge(at);
    if (kind == "balls" && !ballUsed_ && stack_ <= 4) return BallWall(at);
    return Wall(at, kind == "stones");
  }

  float Wall(float at, bool stone) {
    int way = LaneAway(Reach());
    // From a little difficulty on, the first wall stands in the middle lane taller than any
    // stack yet: a runner that never steers ends there.
    const bool block = d_ >= 0.2f && !centreBlocked_;
    if (block && way == 0) way = Chance(0.5f) ? 1 : -1;
    // The way through: a gap, or (harder, with a stack to pay) a low column.
    const int wayHeight = d_ > 0.55f && stack_ >= 4 && Chance(0.5f) ? 1 : 0;
    const int tall =
        std::clamp(static_cast<int>(std::lround(1.f + 3.5f * d_ + Range(0.f, 1.f))), 1, 8);
    const bool narrow = d_ > 0.3f;
    std::array<int, kLanes> h{};
    std::array<bool, kLanes> s{};
    for (int l = -2; l <= 2; ++l) {
      const size_t i = static_cast<size_t>(l + 2);
      const int off = std::abs(l - way);
      if (off == 0 || (!narrow && off == 1 && Chance(0.5f))) {
        h[i] = wayHeight;
      } else {
        h[i] = std::max(1, tall - (off == 1 && Chance(0.4f) ? 1 : 0));
        s[i] = stone && h[i] >= 2 && Chance(0.6f);
      }
    }
    if (block) {
      h[kLanes / 2] = std::clamp(stack_ + 1, h[kLanes / 2], 12);
      centreBlocked_ = true;
    }
    std::ostringstream w;
    w << "wall";
    for (size_t i = 0; i < h.size(); ++i) w << " " << h[i] << (s[i] ? "s" : "");
    Item(at, w.str(),
         wayHeight == 0 ? "through lane " + std::to_string(way)
                        : "cheapest in lane " + std::to_string(way));
    stack_ -= wayHeight;
    lane_ = way;
    return at + 1.f;
  }

  float BallWall(float at) {
    ballUsed_ = true;
    const int h = stack_ + 2;
    std::ostringstream w;
    w << "wall";
    for (int l = 0; l < kLanes; ++l) w << " " << h;
    Item(at, w.str(), "across the road and taller than the stack: a ball gets through");
    stack_ = 0;
    return at + 1.f;
  }

  float Lava(float at) {
    static const float kLengths[] = {1.5f, 6.5f, 11.5f};  // one, two, three cubes
    const int cost = std::clamp(1 + static_cast<int>(d_ * 2.5f), 1, 3);
    if (stack_ > cost + 1 && Chance(0.3f + 0.5f * d_)) {
      const float len = kLengths[cost - 1];
      Item(at, "lava " + std::to_string(len).substr(0, len < 10.f ? 3 : 4),
           "across the road: " + std::to_string(cost) + " cube(s)");
      stack_ -= cost;
      return at + len + 2.f;
    }
    // Round it: a strip over most lanes, the way past on one side.
    const int free = LaneAway(Reach());
    const int from = free < 0 ? free + 1 : -2, to = free < 0 ? 2 : free - 1;
    const float len = 6.f + std::round(6.f * d_);
    Item(at,
         "lava " + std::to_string(static_cast<int>(len)) + " " + std::to_string(from) + ".." +
             std::to_string(to),
         "steer round it in lane " + std::to_string(free));
    lane_ = free;
    return at + len + 2.f;
  }

  float Magnet(float at) {
    Item(at, "magnet " + std::to_string(lane_), "pulls in the rows after it");
    for (int k = 0; k < 3; ++k) Item(at + 6.f + 4.f * k, "cuberow");
    stack_ += 4;
    return at + 16.f;
  }

  float Barrier(float at) {
    const float period = std::max(1.5f, std::round((4.f - 2.f * d_) * 2.f) / 2.f);
    std::ostringstream b;
    b << "barrier " << period;
    Item(at, b.str());
    if (d_ > 0.5f) stack_ -= 1;
    return at + 4.f;
  }

  float Bridge(float at) {
    const float len = std::round(Range(10.f, 16.f));
    Item(at, "bridge " + std::to_string(static_cast<int>(len)));
    return at + len + 4.f;
  }

  const GeneratorRequest& r_;
  float d_;
  std::mt19937 random_;
  std::ostringstream out_;
  int stack_ = 0;
  int lane_ = 0;
  bool ballUsed_ = false;
  bool centreBlocked_ = false;
};

}  // namespace

const char* GeneratorMechanics() {
  return "walls, turns, lava, magnets, barriers, stones, bridges, speed, balls, checkpoints, "
         "ladder";
}

std::string GenerateLevel(const GeneratorRequest& request) {
  return Draft(request).Write();
}

}  // namespace stackrunner::tools
