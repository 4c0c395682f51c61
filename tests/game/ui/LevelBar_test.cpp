/*
 * Checks how the level bar turns the saved level into four numbered points and a fill amount, and
 * when it does so. Each test saves a level, builds a bar through the fixture and activates it,
 * which is the moment the bar reads the save and draws. The points are then read back as short
 * strings, so that number and state can be compared together.
 */
#include "game/ui/LevelBar.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/KeySave.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

using engine::GameObject;

// A level bar whose four points start as "-" with no sprite; drawn when it becomes active.
class LevelBarTest : public ::testing::Test {
 protected:
  // The root is inactive while the fields are filled, so the draw on activation finds them
  // complete. Passing false leaves the bar undrawn, so a test can alter its lists first. Each call
  // points bar_ at the newest bar.
  LevelBar& Make(bool active = true) {
    GameObject* root = GameObject::Create("LevelBar");
    root->SetActive(false);
    bar_ = root->AddComponent<LevelBar>();
    for (int k = 0; k < 4; ++k) {
      GameObject* point = GameObject::Create("Point" + std::to_string(k), root->GetTransform());
      bar_->imgLvPoint.push_back(point->AddComponent<engine::Image>());
      engine::Text* text =
          GameObject::Create("Number", point->GetTransform())->AddComponent<engine::Text>();
      text->text = "-";
      bar_->txtLvPoint.push_back(text);
    }
    bar_->imgFillLevel =
        GameObject::Create("Fill", root->GetTransform())->AddComponent<engine::Image>();
    // Levels fill the bar in quarters, so 0.6 is a value no draw produces and shows when the fill
    // was left alone.
    bar_->imgFillLevel->fillAmount = 0.6f;
    // The order matters: index 0 marks a passed level, 1 the current one and 2 one still to come.
    bar_->sprLevel = {"UI/Check", "UI/Star", "UI/Circle"};
    root->SetActive(active);
    return *bar_;
  }
  // Each point as "number:P" (passed), "C" (current), "T" (to come) or "?" (no sprite).
  std::array<std::string, 4> Points() const {
    std::array<std::string, 4> out;
    for (size_t k = 0; k < 4; ++k) {
      const std::string& sprite = bar_->imgLvPoint[k]->sprite;
      const char* state = sprite == "UI/Check"    ? "P"
                          : sprite == "UI/Star"   ? "C"
                          : sprite == "UI/Circle" ? "T"
                                                  : "?";
      out[k] = bar_->txtLvPoint[k]->text + ":" + state;
    }
    return out;
  }

  game_test::TestSaves saves_;
  engine::Engine engine_;
  LevelBar* bar_ = nullptr;
};

TEST_F(LevelBarTest, ShowsTheLevelWithinItsGroupOfFive) {
  using P = std::array<std::string, 4>;
  struct Case {
    int level;
    float fill;
    P points;
  };
  // Level 3 is two past the start of its group, so two points are passed and the fill is 2/4 =
  // 0.5. Level 5 is four past it: all four points are passed and the bar is full, as the fifth
  // level has no point of its own. Level 6 starts the next group at 6. Level 0 empties the fill
  // but leaves the points untouched, and -3 leaves both as they were.
  const Case cases[] = {
      {1, 0.f, P{"1:C", "2:T", "3:T", "4:T"}},      {3, 0.5f, P{"1:P", "2:P", "3:C", "4:T"}},
      {4, 0.75f, P{"1:P", "2:P", "3:P", "4:C"}},    {5, 1.f, P{"1:P", "2:P", "3:P", "4:P"}},
      {6, 0.f, P{"6:C", "7:T", "8:T", "9:T"}},      {10, 1.f, P{"6:P", "7:P", "8:P", "9:P"}},
      {11, 0.f, P{"11:C", "12:T", "13:T", "14:T"}}, {0, 0.f, P{"-:?", "-:?", "-:?", "-:?"}},
      {-3, 0.6f, P{"-:?", "-:?", "-:?", "-:?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    engine::Prefs::SetInt(KeySave::CurrentLevelUI, c.level);
    Make();
    EXPECT_FLOAT_EQ(bar_->imgFillLevel->fillAmount, c.fill);
    EXPECT_EQ(Points(), c.points);
  }
}

TEST_F(LevelBarTest, RedrawsOnlyWhenItBecomesActive) {
  engine::Prefs::SetInt(KeySave::CurrentLevelUI, 2);
  LevelBar& bar = Make();
  engine::Prefs::SetInt(KeySave::CurrentLevelUI, 3);
  // The bar stays active through this step, so the newly saved level 3 must not show yet.
  engine_.Step(0.02f);
  EXPECT_EQ(Points()[1], "2:C");
  bar.GetGameObject()->SetActive(false);
  bar.GetGameObject()->SetActive(true);
  EXPECT_EQ(Points()[1], "2:P");
  EXPECT_EQ(Points()[2], "3:C");
}

TEST_F(LevelBarTest, MissingPointsAreSkippedWithAWarning) {
  engine::Prefs::SetInt(KeySave::CurrentLevelUI, 4);
  LevelBar& bar = Make(false);
  // Four images now face two numbers and one sprite. Only the passed sprite is left, so the first
  // two points can be drawn in full, while the current level at index 3 has neither number nor
  // sprite.
  bar.txtLvPoint.resize(2);
  bar.sprLevel.resize(1);
  engine::LogCapture log;
  bar.GetGameObject()->SetActive(true);
  // Several entries are missing, yet one draw gives a single warning.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "LevelBar: [LevelBar]"), 1);
  EXPECT_EQ(bar_->txtLvPoint[1]->text, "2");
  EXPECT_EQ(bar_->imgLvPoint[1]->sprite, "UI/Check");
  EXPECT_EQ(bar_->imgLvPoint[3]->sprite, "");  // the current level's sprite is missing
  // The fill does not depend on the points: level 4 still gives 3/4.
  EXPECT_FLOAT_EQ(bar_->imgFillLevel->fillAmount, 0.75f);
}

}  // namespace
}  // namespace stackrunner
