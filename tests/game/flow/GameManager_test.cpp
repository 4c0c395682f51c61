/*
 * Runs the boot that GameManager drives: it grades the device, writes first-launch values, fills
 * the loading bar one step per frame, waits for five services and then loads "GamePlay". Scenes
 * are built in code, and a loader that records names stands in for real content, so a test sees
 * the switch as an entry in loads_. The bar goes away with the switch while the manager stays, so
 * bar_ must not be read once a load is recorded. Device data and quality level are static Platform
 * state, reset around each test.
 */
#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/GoldManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/SocialEventService.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

constexpr float kFrame = 1.f / 60.f;

// The five services, each on an object of its own, by name.
const std::vector<std::string> kServices = {"MusicManager", "SoundManager", "AnalyticsService",
                                            "SocialEventService", "AdsManager"};

// The object carries the service's name, the same name that MissingServices reports. A name not in
// kServices would leave an object without a component.
void AddService(const std::string& name) {
  engine::GameObject* host = engine::GameObject::Create(name);
  if (name == "MusicManager") host->AddComponent<MusicManager>();
  if (name == "SoundManager") host->AddComponent<SoundManager>();
  if (name == "AnalyticsService") host->AddComponent<AnalyticsService>();
  if (name == "SocialEventService") host->AddComponent<SocialEventService>();
  if (name == "AdsManager") host->AddComponent<AdsManager>();
}

// A loading scene built in code: the bar "ImageFill", a GameManager, and the services
// asked for. Scene loads are recorded instead of built.
class GameManagerTest : public ::testing::Test {
 protected:
  GameManagerTest() {
    engine::Platform::ResetForTests();
    // This device is above all three grading thresholds, so managers are graded capable unless a
    // test overrides it.
    engine::Platform::SetDeviceOverride(engine::DeviceInfo{2000, 512, 4096});
    engine_.Scenes().SetLoader([this](const std::string& name) {
      loads_.push_back(name);
      return true;
    });
  }
  ~GameManagerTest() override { engine::Platform::ResetForTests(); }

  // Objects go into the world of the engine created last, which one test uses to build the scene
  // in an engine of its own. The bar comes before the manager, so it is there to be found by name.
  void BuildLoadingScene(const std::vector<std::string>& services) {
    bar_ = engine::GameObject::Create("ImageFill")->AddComponent<engine::Image>();
    // A value other than 0, so a test can see that the start resets the bar.
    bar_->fillAmount = 0.5f;
    manager_ = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    for (const std::string& name : services) AddService(name);
  }
  // Steps until `done` or `limit` frames; returns the frames stepped.
  int StepUntil(const std::function<bool()>& done, int limit) {
    // done is asked before each step, so it also works as a once-per-frame sampler. An already
    // true condition gives 0 frames; one that stays false gives limit.
    int frames = 0;
    while (frames < limit && !done()) {
      engine_.Step(kFrame);
      ++frames;
    }
    return frames;
  }

  game_test::TestSaves saves_;
  engine::Engine engine_;
  std::vector<std::string> loads_;
  engine::Image* bar_ = nullptr;
  GameManager* manager_ = nullptr;
};

TEST_F(GameManagerTest, GradesTheDeviceWithStrictThresholds) {
  struct Case {
    engine::DeviceInfo device;
    bool capable;
    int preset;
  };
  // A device is capable only above 1600 MHz, 256 MB graphics and 3072 MB system memory, all three
  // at once. The first four rows sit exactly on one or more limits and fail; 1601, 257 and 3073
  // just pass.
  const Case cases[] = {
      {{1600, 512, 4096}, false, 6}, {{2000, 256, 4096}, false, 6}, {{2000, 512, 3072}, false, 6},
      {{1600, 256, 3072}, false, 6}, {{1601, 257, 3073}, true, 0},  {{2000, 512, 4096}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.device.processorFrequencyMHz << " MHz, " << c.device.graphicsMemoryMB
                 << " MB, " << c.device.systemMemoryMB << " MB");
    GameManager::instance.Reset();  // the last case's manager still lives here
    // Neither outcome is 3, so a manager that sets no preset is noticed.
    engine::Platform::SetQualityLevel(3);
    engine::Platform::SetDeviceOverride(c.device);
    // No step follows, so grading has to happen while the component is being added.
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    EXPECT_EQ(gm->DeviceQuality, c.capable);
    EXPECT_EQ(engine::Platform::QualityLevel(), c.preset);
    EXPECT_EQ(GameManager::instance.Get(), gm);
  }
}

TEST_F(GameManagerTest, FirstLaunchValuesAndGoldAreInPlaceBeforeTheFirstFillStep) {
  engine::Prefs::SetInt("Gold", 42);
  BuildLoadingScene(kServices);
  engine_.Step(kFrame);  // creation and start
  EXPECT_FLOAT_EQ(bar_->fillAmount, 0.f) << "the fill has not stepped yet";
  EXPECT_EQ(engine::Prefs::GetInt("FirstPlay"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("CurrentLevel"), 1);
  EXPECT_TRUE(engine::Prefs::HasKey("SkinOwn"));
  EXPECT_EQ(GoldManager::GetGold(), 42) << "the first launch's values leave the coins alone";
  EXPECT_TRUE(engine::Platform::NeverSleep());
  EXPECT_EQ(engine::Platform::TargetFrameRate(), 60);
}

TEST_F(GameManagerTest, FillsInOneHundredFortyTwoStepsThenLoadsGamePlay) {
  BuildLoadingScene(kServices);
  engine_.Step(kFrame);
  std::vector<float> fills;
  StepUntil(
      [&] {
        // Comes first because the switch removes the bar; reading bar_ after a load would touch a
        // dead object.
        if (!loads_.empty()) return true;
        // Stores changes only, so frames in which the bar stands still add no entry.
        if (fills.empty() || fills.back() != bar_->fillAmount) fills.push_back(bar_->fillAmount);
        return false;
      },
      1000);
  ASSERT_FALSE(fills.empty());
  // The bar in 32-bit floats after 142 steps of 0.007, then full.
  float expected = 0.f;
  // Added up step by step because the checks below compare exactly, and 142 * 0.007f may round
  // differently. One more step would pass 1: 0.994 + 0.007 = 1.001.
  for (int i = 0; i < 142; ++i) expected += 0.007f;
  EXPECT_NEAR(expected, 0.994f, 0.0005f);
  ASSERT_EQ(fills.size(), 144u) << "0 at start, 142 fill steps, then the bar set to 1";
  EXPECT_EQ(fills[0], 0.f);
  EXPECT_EQ(fills[142], expected);
  EXPECT_EQ(fills[143], 1.f);
  EXPECT_EQ(loads_, std::vector<std::string>{"GamePlay"});
}

TEST_F(GameManagerTest, OneFillStepPerFrameEvenWhenFramesAreLong) {
  BuildLoadingScene(kServices);
  engine_.Step(0.1f);
  // The fill depends on the number of frames, not on time: after three frames of 0.1 s it is
  // 0.021, the same as after three short ones.
  for (int i = 1; i <= 10; ++i) {
    engine_.Step(0.1f);
    float expected = 0.f;
    for (int k = 0; k < i; ++k) expected += 0.007f;
    EXPECT_EQ(bar_->fillAmount, expected);
  }
}

TEST_F(GameManagerTest, WaitsForEveryServiceAndReportsTheMissingOnesOnce) {
  for (const std::string& missing : kServices) {
    SCOPED_TRACE(missing);
    loads_.clear();
    // The scene below is built in this engine, not in engine_, so the loop steps it directly;
    // StepUntil would step the fixture's engine.
    engine::Engine engine;  // a fresh world per case
    engine.Scenes().SetLoader([this](const std::string& name) {
      loads_.push_back(name);
      return true;
    });
    std::vector<std::string> present;
    for (const std::string& name : kServices)
      if (name != missing) present.push_back(name);
    BuildLoadingScene(present);
    engine::LogCapture log;
    // 720 frames: about 142 fill the bar and the rest are spent waiting, long enough for a
    // repeated report to show up in the count.
    for (int i = 0; i < 60 * 12; ++i) engine.Step(kFrame);  // 12 s
    EXPECT_TRUE(loads_.empty()) << "no time limit";
    EXPECT_NEAR(bar_->fillAmount, 0.994f, 0.0005f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "GameManager: [Loading] still waiting"), 1);
    // The match runs from "for: " to the semicolon, so a report that also named a service already
    // present would not count.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "s for: " + missing + ";"), 1);
    EXPECT_EQ(GameManager::MissingServices(), std::vector<std::string>{missing});

    AddService(missing);
    engine.Step(kFrame);  // it comes up; the wait sees it
    EXPECT_FLOAT_EQ(bar_->fillAmount, 1.f);
    engine.Step(kFrame);  // the load takes effect
    EXPECT_EQ(loads_, std::vector<std::string>{"GamePlay"});
  }
}

TEST_F(GameManagerTest, NoErrorWhenTheServicesComeUpInTime) {
  // Opened before the scene is built, so errors logged during creation count too.
  engine::LogCapture log;
  BuildLoadingScene(kServices);
  StepUntil([&] { return !loads_.empty(); }, 1000);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "GameManager"), 0);
}

TEST_F(GameManagerTest, ASecondGameManagerRemovesItselfAndDoesNotRestartTheBoot) {
  BuildLoadingScene(kServices);
  // The start frame and 19 fill steps, which puts the bar near 0.133.
  for (int i = 0; i < 20; ++i) engine_.Step(kFrame);
  const float fillBefore = bar_->fillAmount;
  ASSERT_GT(fillBefore, 0.1f);

  // Below every threshold: if the copy graded the device, the preset would change from 0 to 6.
  engine::Platform::SetDeviceOverride(engine::DeviceInfo{1000, 128, 1024});
  engine::Platform::SetQualityLevel(0);
  auto* copy = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  engine::GameObject* copyObject = copy->GetGameObject();
  // A Ref can tell that the object is gone, which the raw pointer cannot.
  engine::Ref<engine::GameObject> copyRef = copyObject;
  engine_.Step(kFrame);
  EXPECT_FALSE(copyRef.IsLive());
  EXPECT_EQ(GameManager::instance.Get(), manager_);
  EXPECT_TRUE(manager_->DeviceQuality) << "the first grading stands";
  EXPECT_EQ(engine::Platform::QualityLevel(), 0);
  EXPECT_GT(bar_->fillAmount, fillBefore) << "the fill went on and was not reset";
}

TEST_F(GameManagerTest, WithoutABarTheBootLogsAndStillReachesGamePlay) {
  engine::LogCapture log;
  manager_ = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  for (const std::string& name : kServices) AddService(name);
  const int frames = StepUntil([&] { return !loads_.empty(); }, 1000);
  EXPECT_EQ(loads_, std::vector<std::string>{"GamePlay"});
  // The start frame plus 142 fill steps: a missing bar does not shorten the timed fill.
  EXPECT_GE(frames, 143);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "no active object named \"ImageFill\""), 1);
}

TEST_F(GameManagerTest, TheGameManagerSurvivesTheSceneLoad) {
  BuildLoadingScene(kServices);
  engine::Ref<GameManager> gm = manager_;
  StepUntil([&] { return !loads_.empty(); }, 1000);
  engine_.Step(kFrame);  // the switch
  EXPECT_TRUE(gm.IsLive());
}

TEST_F(GameManagerTest, LoadToGameShowsTheAsynchronousLoadOnTheBar) {
  BuildLoadingScene({});
  manager_->SetEnabled(false);  // only the asynchronous load, no timed fill
  bar_->fillAmount = 0.f;
  const engine::Ref<engine::Image> bar = bar_;  // the switch removes it
  manager_->LoadToGame();
  std::vector<float> fills;
  StepUntil(
      [&] {
        // Checked before the read, since the bar may vanish in the same step that records the
        // load.
        if (!bar.IsLive()) return true;
        fills.push_back(bar->fillAmount);
        return !loads_.empty();
      },
      20);
  EXPECT_EQ(loads_, std::vector<std::string>{"GamePlay"});
  // The handle is read from the manager, which outlives the switch, so it can still be checked
  // here.
  ASSERT_NE(manager_->async, nullptr);
  EXPECT_TRUE(manager_->async->isDone);
  // Two samples are the least for which the order check says anything; repeated values are
  // allowed.
  ASSERT_GE(fills.size(), 2u);
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_GT(fills.back(), 0.f);
  EXPECT_LT(fills.front(), 1.f);
}

TEST_F(GameManagerTest, ClearRamAsksThePlatformToReclaimMemory) {
  BuildLoadingScene({});
  // The counter belongs to the static Platform, so the test compares against its earlier value
  // instead of a fixed number.
  const int before = engine::Platform::ReclaimMemoryCount();
  manager_->ClearRam();
  EXPECT_EQ(engine::Platform::ReclaimMemoryCount(), before + 1);
}

}  // namespace
}  // namespace stackrunner
