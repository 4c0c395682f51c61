// A whole level played headless: the level controller loads the test map
// (tests/fixtures/runner/Resources/Maps/Map1.json), the runner is started with one nudge of
// the joystick and runs through pick-ups, walls, a checkpoint, lava, a turn, the finish line
// and the ladder to the win; and the same level at 30, 60 and 120 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"
#include "game/core/GemManager.h"
#include "game/core/KeySave.h"
#include "tests/game/runner/RunnerTest.h"

namespace runner_test {
namespace {

struct RunResult {
  std::vector<std::string> events;
  int cubesAtCheckPoint = -1;
  int cubesAtFinish = -1;  // when the finish line was crossed
  int multiplier = 0;
  int coins = 0;
  float distance = 0.f;
  float seconds = 0.f;  // from the nudge to the end of the run
};

class LevelTest : public RunnerTest {
 public:
  LevelTest() {
    Listen(EventID::UpdateInfoMap);
    Controller().loadLevel = 1;
    Controller().maxLevelNumber = 1;
  }

  // Plays map 1 at frames of `dt` seconds until the run ends (or 30 s pass).
  RunResult Play(float dt) {
    GamePlayController& g = Controller();
    if (!g.Enabled())
      g.SetEnabled(true);  // its start step loads the map
    else
      g.LoadCurrentLevel();
    Seconds(0.5f, dt);
    PlayerMoverment* runner = engine_.GetWorld().FindObjectOfType<PlayerMoverment>();
    EXPECT_NE(runner, nullptr) << "the map brought its runner";
    RunResult result;
    if (runner == nullptr) return result;
    Steer(0.001f);
    Step(dt);
    Steer(0.f);
    for (int frame = 0; frame < static_cast<int>(30.f / dt); ++frame) {
      Step(dt);
      result.seconds += dt;
      if (g.isFinished && result.cubesAtFinish < 0)
        result.cubesAtFinish = static_cast<int>(runner->cubeList.size());
      if (EventCount(EventID::Win) + EventCount(EventID::Lose) + EventCount(EventID::ShowRevival) >
          0)
        break;
    }
    result.events = Events();
    result.cubesAtCheckPoint = g.currentCheckPoint >= 0 ? g.currentCubeCheckPoint : -1;
    result.multiplier = g.Xnumber;
    result.coins = g.coinsHasGot;
    result.distance = g.currentLenght;
    return result;
  }
};

TEST_F(LevelTest, ARunFromTheStartToTheWinPostsTheRunEventsInOrder) {
  const RunResult run = Play(1.f / 60.f);
  EXPECT_EQ(run.events,
            (std::vector<std::string>{"UpdateInfoMap", "ChangeUI", "UpdateCoin", "CheckPoint",
                                      "UpdateCoin", "UpdateCoin", "Win"}));
  // Four cubes, one lost on the low wall, two more: five at the flag. Lava burns one, the
  // high wall two, three more: five at the finish line, one lost per ladder step, so the
  // fifth step (multiplier 6) takes the last.
  EXPECT_EQ(run.cubesAtCheckPoint, 5);
  EXPECT_EQ(run.cubesAtFinish, 5);
  EXPECT_EQ(run.multiplier, 6);
  EXPECT_EQ(run.coins, 3);
  EXPECT_EQ(engine::Prefs::GetInt(stackrunner::KeySave::Gold, 0), 3);
  EXPECT_EQ(stackrunner::GemManager::Gem(), 1);
  EXPECT_GT(run.distance, 80.f) << "about 46 along z and 40 along x";
  EXPECT_LT(run.distance, 95.f);
  EXPECT_FALSE(Controller().isFinished) << "cleared by the win";
}

TEST_F(LevelTest, ThirtySixtyAndOneHundredTwentyFramesASecondGiveTheSameRunWithinACube) {
  std::vector<RunResult> runs;
  for (float fps : {30.f, 60.f, 120.f}) {
    SCOPED_TRACE(fps);
    runs.push_back(Play(1.f / fps));
    // Home again, as the screen does after a run.
    Controller().DestroyMap();
    Controller().ResetData();
    Seconds(0.1f);
    ClearJournal();
  }
  for (size_t i = 1; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].events, runs[0].events);
    EXPECT_EQ(runs[i].coins, runs[0].coins);
    EXPECT_LE(std::abs(runs[i].cubesAtCheckPoint - runs[0].cubesAtCheckPoint), 1);
    EXPECT_LE(std::abs(runs[i].cubesAtFinish - runs[0].cubesAtFinish), 1);
    EXPECT_LE(std::abs(runs[i].multiplier - runs[0].multiplier), 1);
    EXPECT_NEAR(runs[i].distance, runs[0].distance, 1.f);
    EXPECT_NEAR(runs[i].seconds, runs[0].seconds, 0.2f);
  }
  EXPECT_EQ(runs[0].events.back(), "Win");
}

}  // namespace
}  // namespace runner_test
