// The shipped levels as the game loads them: every map up to maxLevelNumber is built (under an
// inactive object, so no hook runs) and looked at for what the levels must hold together,
// the lessons of the first three maps, and a difficulty that grows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/content/FieldInfo.h"
#include "engine/content/Layers.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPath.h"
#include "game/GameComponents.h"
#include "game/core/KeyTags.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/MapManager.h"
#include "game/runner/PlayerMoverment.h"
#include "game/track/LadderCollider.h"
#include "tests/game/core/TestSaves.h"

namespace {

using stackrunner::KeyTags;

// What one map holds, read off its built objects.
struct MapFacts {
  int number = 0;
  std::map<std::string, int> tags;  // objects by tag
  int stoneBoxes = 0, breakableBoxes = 0, tallestWall = 0;
  int barriers = 0, bridges = 0;
  int flags = 0;
  std::set<int> ladder;
  float pathLength = 0.f;
  float firstFlagAlongZ =
      0.f;  // the first flag's distance from the start (the map starts along +z)
  std::vector<const engine::GameObject*> walls;  // wall rows, in track order
  std::vector<float> cubeZ;                      // where the cubes lie along z
  int turnLeft = 0, turnRight = 0;
  int Count(const std::string& tag) const {
    auto it = tags.find(tag);
    return it == tags.end() ? 0 : it->second;
  }
};

class ShippedLevels : public ::testing::Test {
 protected:
  ShippedLevels() {
    stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());
    scratch_ = engine::GameObject::Create("Scratch");
    scratch_->SetActive(false);
  }

  int MaxLevelNumber() {
    std::shared_ptr<const engine::Template> scene =
        engine::Resources::Loader().LoadScene("GamePlay");
    if (scene == nullptr) return 0;
    for (const engine::ObjectSpec& root : scene->Roots())
      for (const engine::ComponentSpec& c : root.components)
        if (c.type != nullptr && c.type->Name() == "GamePlayController")
          for (const engine::FieldValue& f : c.fields)
            if (f.field->Name() == "maxLevelNumber") return f.value.get<int>();
    return 0;
  }

  MapFacts Facts(int n) {
    MapFacts facts;
    facts.number = n;
    engine::GameObject* map =
        engine::Resources::Instantiate("Maps/Map" + std::to_string(n), scratch_->GetTransform());
    EXPECT_NE(map, nullptr) << "map " << n;
    if (map == nullptr) return facts;
    const int ground = engine::Layers::NameToLayer("Ground");
    for (engine::Transform* t : map->GetComponentsInChildren<engine::Transform>(true)) {
      engine::GameObject* go = t->GetGameObject();
      facts.tags[go->Tag()] += 1;
      if (go->CompareTag(KeyTags::Obstacle) && go->Name().rfind("Box", 0) == 0) {
        (go->Layer() == ground ? facts.stoneBoxes : facts.breakableBoxes) += 1;
        facts.tallestWall =
            std::max(facts.tallestWall,
                     static_cast<int>(std::lround(go->GetTransform()->Position().y + 0.5f)));
      }
      if (go->CompareTag(KeyTags::CollectCube))
        facts.cubeZ.push_back(go->GetTransform()->Position().z);
      if (go->Name().rfind("Wall", 0) == 0 && go->Name().size() > 4 &&
          go->GetTransform()->Parent()->GetGameObject()->Name().rfind("Straight", 0) == 0)
        facts.walls.push_back(go);
    }
    facts.barriers = facts.tags[KeyTags::CylinderTurnAround];  // one zone per barrier
    facts.bridges = facts.tags[KeyTags::Bridge];
    facts.turnLeft = facts.tags[KeyTags::TurnLeft];
    facts.turnRight = facts.tags[KeyTags::TurnRight];
    const auto flags = map->GetComponentsInChildren<stackrunner::CheckPoint>(true);
    facts.flags = static_cast<int>(flags.size());
    if (!flags.empty()) facts.firstFlagAlongZ = flags.front()->GetTransform()->Position().z;
    for (const auto* step : map->GetComponentsInChildren<stackrunner::LadderCollider>(true))
      facts.ladder.insert(step->ladderNumber);
    if (const auto* path = map->GetComponentInChildren<engine::TweenPath>(true))
      facts.pathLength = path->TotalLength();
    maps_.push_back(map);
    return facts;
  }

  game_test::TestSaves saves_;
  engine::Engine engine_;
  engine::GameObject* scratch_ = nullptr;
  std::vector<engine::GameObject*> maps_;
};

TEST_F(ShippedLevels, TwelveMapsOrMoreAndTheLastIsMaxLevelNumber) {
  const int max = MaxLevelNumber();
  EXPECT_GE(max, 12);
  for (int n = 1; n <= max; ++n)
    EXPECT_NE(engine::Resources::Load("Maps/Map" + std::to_string(n)), nullptr) << "map " << n;
  EXPECT_EQ(engine::Resources::Load("Maps/Map" + std::to_string(max + 1)), nullptr)
      << "a map beyond maxLevelNumber is never played";
}

TEST_F(ShippedLevels, TogetherTheyUseEveryMechanic) {
  const int max = MaxLevelNumber();
  ASSERT_GE(max, 12);
  std::map<std::string, int> total;
  int stone = 0, breakable = 0, barriers = 0, left = 0, right = 0;
  std::set<int> wallHeights;
  for (int n = 1; n <= max; ++n) {
    SCOPED_TRACE("map " + std::to_string(n));
    const MapFacts f = Facts(n);
    for (const auto& [tag, count] : f.tags) total[tag] += count;
    stone += f.stoneBoxes;
    breakable += f.breakableBoxes;
    barriers += f.barriers;
    left += f.turnLeft;
    right += f.turnRight;
    wallHeights.insert(f.tallestWall);
    // Every map: one to three flags, the finish line, the whole ladder and the end.
    EXPECT_GE(f.flags, 1);
    EXPECT_LE(f.flags, 3);
    EXPECT_EQ(f.Count(KeyTags::FinishLine), 1);
    EXPECT_EQ(f.Count(KeyTags::End), 1);
    EXPECT_EQ(static_cast<int>(f.ladder.size()), 20);
    EXPECT_EQ(*f.ladder.rbegin(), 20) << "the top step is 20";
    EXPECT_GT(f.Count(KeyTags::CollectCube), 0);
    EXPECT_GT(f.Count(KeyTags::Gold), 0);
  }
  for (const std::string& tag : {KeyTags::CollectCube, KeyTags::Gold, KeyTags::Gem, KeyTags::Magnet,
                                 KeyTags::Lava, KeyTags::Bridge, KeyTags::Speed1, KeyTags::Speed2,
                                 KeyTags::Speed3, KeyTags::CylinderTurnAround, KeyTags::Background})
    EXPECT_GT(total[tag], 0) << "no map has anything tagged " << tag;
  EXPECT_GT(stone, 0) << "unbreakable walls";
  EXPECT_GT(breakable, 0) << "breakable walls";
  EXPECT_GT(barriers, 0) << "rotating barriers";
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  EXPECT_GE(wallHeights.size(), 3u) << "walls of several heights";
}

TEST_F(ShippedLevels, TheFirstThreeMapsTeachTheirLessons) {
  // Map 1, without the add-cube button: low walls only, nothing that burns or sweeps.
  const MapFacts first = Facts(1);
  EXPECT_EQ(first.tallestWall, 1);
  EXPECT_EQ(first.Count(KeyTags::Lava), 0);
  EXPECT_EQ(first.barriers, 0);
  EXPECT_EQ(first.stoneBoxes, 0);
  // Map 2: a flag right at the start, for the add-cube lesson when the runner leaves it.
  const MapFacts second = Facts(2);
  EXPECT_GT(second.firstFlagAlongZ, 5.f);
  EXPECT_LT(second.firstFlagAlongZ, 25.f);
  // Map 3: a breakable wall across the whole road, taller than the cubes the road gives before
  // it, so only a ball (its tutorial fires one) gets the runner through.
  const MapFacts third = Facts(3);
  ASSERT_FALSE(third.walls.empty());
  const engine::GameObject* wall = third.walls.front();
  const float wallZ = wall->GetTransform()->Position().z;
  ASSERT_EQ(wall->GetTransform()->Children().size(), 5u) << "a column in every lane";
  int lowest = 100;
  for (engine::Transform* column : wall->GetTransform()->Children())
    lowest = std::min(lowest, static_cast<int>(column->Children().size()));
  const auto cubesBefore =
      std::count_if(third.cubeZ.begin(), third.cubeZ.end(), [wallZ](float z) { return z < wallZ; });
  EXPECT_GT(lowest, cubesBefore) << "the wall is higher than the stack can be";
}

TEST_F(ShippedLevels, LaterMapsAreLongerAndTheirWallsTaller) {
  const int max = MaxLevelNumber();
  ASSERT_GE(max, 12);
  std::vector<MapFacts> all;
  for (int n = 1; n <= max; ++n) all.push_back(Facts(n));
  auto average = [&](int from, int to, auto value) {
    float sum = 0.f;
    for (int n = from; n <= to; ++n) sum += value(all[static_cast<size_t>(n - 1)]);
    return sum / static_cast<float>(to - from + 1);
  };
  const auto length = [](const MapFacts& f) { return f.pathLength; };
  const auto height = [](const MapFacts& f) { return static_cast<float>(f.tallestWall); };
  EXPECT_LT(average(1, 4, length), average(max - 3, max, length));
  EXPECT_LT(average(1, 4, height), average(max - 3, max, height));
  EXPECT_EQ(all.back().flags, 3) << "the last map has three flags";
}

}  // namespace
