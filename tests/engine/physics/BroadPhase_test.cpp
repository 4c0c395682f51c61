#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/physics/internal/BroadPhase.h"

using engine::BroadPhase;
using engine::ColliderProxy;

namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs Normalised(Pairs pairs) {
  for (auto& [a, b] : pairs)
    if (b < a) std::swap(a, b);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Every pair of live boxes that overlap or touch with a body among them; with `needed`, only
// those a step must see: a trigger or a dynamic body among them (two still colliders that are
// neither may be left out).
Pairs BruteForce(const std::vector<ColliderProxy>& proxies, bool needed) {
  Pairs out;
  for (size_t i = 0; i < proxies.size(); ++i)
    for (size_t j = i + 1; j < proxies.size(); ++j) {
      const ColliderProxy& a = proxies[i];
      const ColliderProxy& b = proxies[j];
      if (!a.live || !b.live || (!a.hasBody && !b.hasBody)) continue;
      if (needed && !a.trigger && !b.trigger && !a.dynamic && !b.dynamic) continue;
      if (a.fat.OverlapsOrTouches(b.fat))
        out.emplace_back(static_cast<int>(i), static_cast<int>(j));
    }
  return out;
}

// Random boxes on a track that runs along z, then along x (so the sweep axis changes), with
// a few bodies among many static boxes; some leave, some come, bodies move every round, and
// the statics stand still long enough to join the still set, then some of them move again;
// some are triggers, and some statics become triggers or stop being ones. Every pair a step
// needs is found, and nothing that is not a pair.
TEST(BroadPhase, FindsExactlyThePairsThatMeetWithABody) {
  std::mt19937 rng(7);
  auto uniform = [&](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng() % 10000u) / 10000.f;
  };
  std::vector<ColliderProxy> proxies(600);
  for (size_t i = 0; i < proxies.size(); ++i) {
    ColliderProxy& p = proxies[i];
    p.live = true;
    p.id = i * 7 % 601;  // creation order unlike slot order
    p.hasBody = i % 10 == 0;
    p.dynamic = i % 20 == 0;  // the other bodies are kinematic
    p.trigger = i % 13 == 4;
    const glm::vec3 c(uniform(-3.f, 3.f), uniform(0.f, 2.f), uniform(0.f, 100.f));
    const glm::vec3 h(uniform(0.2f, 1.f), uniform(0.2f, 1.f), uniform(0.2f, 1.f));
    p.fat = engine::Aabb::FromCenterExtents(c, h);
  }
  BroadPhase broad;
  // The same calls, told which slots changed (those that moved in this round or the last):
  // it must look at nothing else and find the same pairs.
  BroadPhase told;
  std::vector<int> changed;
  std::vector<uint8_t> movedBefore(proxies.size(), 1);
  Pairs pairs;
  Pairs toldPairs;
  bool hadStill = false;
  for (int round = 0; round < 40; ++round) {
    for (size_t i = 0; i < proxies.size(); ++i) {
      ColliderProxy& p = proxies[i];
      movedBefore[i] = p.moved;
      p.moved = false;
      // Dynamic bodies move every round; kinematic ones stand still for long enough to join
      // the still set (a wall waiting), then move on.
      if (p.dynamic || (p.hasBody && (i / 10 + static_cast<size_t>(round)) % 9 == 0)) {
        p.fat = p.fat.Translated({uniform(-0.3f, 0.3f), 0.f, uniform(-0.3f, 0.3f)});
        p.moved = true;
      }
      if (round >= 20 && round < 26 && !p.hasBody && i % 3 == 0) {
        // The track turns: statics move over to a run along x.
        const glm::vec3 e = p.fat.Extents();
        p.fat = engine::Aabb::FromCenterExtents({uniform(0.f, 300.f), 1.f, uniform(-3.f, 3.f)}, e);
        p.moved = true;
      }
      if (round >= 30 && !p.hasBody && i % 29 == static_cast<size_t>(round % 10)) {
        p.trigger = !p.trigger;  // a still static turns into a trigger, or back
        p.moved = true;
      }
      if (i % 37 == static_cast<size_t>(round % 20)) {
        p.live = !p.live;  // leave, or come back
        p.moved = true;
      }
    }
    broad.FindPairs(proxies, nullptr, pairs);
    changed.clear();
    for (size_t i = 0; i < proxies.size(); ++i)
      if (proxies[i].moved || movedBefore[i]) changed.push_back(static_cast<int>(i));
    told.FindPairs(proxies, &changed, toldPairs);
    const Pairs found = Normalised(pairs);
    ASSERT_EQ(Normalised(toldPairs), found) << "told which changed, round " << round;
    ASSERT_EQ(told.StillCount(), broad.StillCount()) << "round " << round;
    ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end())
        << "a pair found twice, round " << round;
    const Pairs all = BruteForce(proxies, false);
    ASSERT_TRUE(std::includes(all.begin(), all.end(), found.begin(), found.end()))
        << "a pair that does not meet, round " << round;
    const Pairs needed = BruteForce(proxies, true);
    ASSERT_TRUE(std::includes(found.begin(), found.end(), needed.begin(), needed.end()))
        << "a pair missed, round " << round;
    hadStill = hadStill || broad.StillCount() > 0;
  }
  EXPECT_TRUE(hadStill) << "statics that stand still are kept apart";
  // Of the 540 statics, about 15 are away and the last rounds' triggers are not yet still
  // long enough; the 180 that moved over when the track turned must be back (without them
  // the set would hold fewer than 350).
  EXPECT_GT(broad.StillCount(), 370u) << "the moved statics stood still again";
  EXPECT_EQ(broad.Axis(), 0) << "the track runs along x at the end";
}

}  // namespace
