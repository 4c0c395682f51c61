// The app's boot on the shipped content: "Loading" fills its bar, waits for the services and
// switches to "GamePlay", whose controller loads map 1 and posts UpdateInfoMap. Run both
// in-process and through the headless runner, stackrunner-cli.

#include <gtest/gtest.h>

#include <any>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/GameComponents.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundBank.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/SocialEventService.h"
#include "tests/game/core/TestSaves.h"
#include "tests/support/RunCommand.h"

namespace stackrunner {
namespace {

constexpr float kFrame = 1.f / 60.f;

TEST(Boot, LoadingFillsWaitsForServicesAndReachesGamePlayWithMapOne) {
  game_test::TestSaves saves;
  engine::Engine engine;
  engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR);
  RegisterGameComponents(engine::ComponentRegistry::Global());

  engine.Scenes().LoadScene("Loading");
  engine.Step(kFrame);
  ASSERT_EQ(engine::SceneManager::ActiveScene(), "Loading");
  engine::GameObject* fill = engine::GameObject::Find("ImageFill");
  ASSERT_NE(fill, nullptr);
  engine::Ref<engine::Image> bar = fill->GetComponent<engine::Image>();
  ASSERT_TRUE(bar.IsLive());
  EXPECT_EQ(bar->fillAmount, 0.f);
  EXPECT_EQ(engine::Prefs::GetInt("FirstPlay"), 1) << "first-launch values at start";

  int frames = 1;
  while (engine::SceneManager::ActiveScene() != "GamePlay" && frames < 600) {
    engine.Step(kFrame);
    ++frames;
  }
  ASSERT_EQ(engine::SceneManager::ActiveScene(), "GamePlay");
  EXPECT_GE(frames, 144) << "142 fill steps after the start frame, then the switch";
  EXPECT_FALSE(bar.IsLive()) << "the loading screen is gone";

  int infoPosts = 0;
  EventDispatcherExtension::RegisterListener(
      nullptr, EventID::UpdateInfoMap,
      [&infoPosts](engine::Component*, const std::any&) { ++infoPosts; });
  for (int i = 0; i < 12; ++i) engine.Step(kFrame);  // 0.2 s

  ASSERT_TRUE(GamePlayController::instance.IsLive());
  const MapManager* map = GamePlayController::instance->currentMapManager.Get();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetGameObject()->Name(), "Map1");
  EXPECT_GT(map->totalLenght, 0.f);
  EXPECT_EQ(map->checkPointLenght.size(), map->CheckPointMark.size());
  EXPECT_EQ(infoPosts, 1);

  // The managers that survived the switch, and one each of the sound players.
  ASSERT_TRUE(GameManager::instance.IsLive());
  ASSERT_TRUE(SoundManager::instance.IsLive());
  ASSERT_TRUE(MusicManager::instance.IsLive());
  EXPECT_EQ(SoundManager::instance->GetGameObject(), GameManager::instance->GetGameObject());
  EXPECT_EQ(engine.GetWorld().FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(engine.GetWorld().FindObjectsOfType<MusicManager>().size(), 1u);
  EXPECT_TRUE(AdsManager::instance.IsLive());
  EXPECT_TRUE(AnalyticsService::instance.IsLive());
  EXPECT_TRUE(SocialEventService::Instance.IsLive());

  // The music loops on, at the saved music volume, and an effect plays on the effect source.
  int musicVoices = 0;
  for (const engine::AudioVoice& v : engine::AudioSystem::Current()->Mixer().Voices())
    if (v.clip->Name() == SoundBank::kMusic && v.loop && !v.paused) ++musicVoices;
  EXPECT_EQ(musicVoices, 1);
  SoundManager::instance->PlayCoin();
  EXPECT_TRUE(SoundManager::instance->audioFX->IsPlaying());
}

std::string RunCli(const std::string& arguments) {
  const std::string command = std::string(STACKRUNNER_CLI_PATH) + " " + arguments + " 2>/dev/null";
  return testing_support::RunCommand(command).output;
}

// The loading bar's fill that the runner reports, or -1 when it reports no bar.
float ReportedBar(const std::string& out) {
  const std::string line = "loading bar 'ImageFill' at ";
  const size_t at = out.find(line);
  // stof reads the number right after the label and ignores the text that follows. It throws if no
  // number stands there.
  return at == std::string::npos ? -1.f : std::stof(out.substr(at + line.size()));
}

TEST(Boot, HeadlessRunnerReachesGamePlayWithMapOneAndItsInfoPosted) {
  // The switch takes about 144 frames, so 240 leave some 96 for the map to load and its info to be
  // posted.
  const std::string out = RunCli("--memory-prefs --frames 240");
  EXPECT_NE(out.find("scene 'GamePlay'"), std::string::npos) << out;
  EXPECT_NE(out.find("map 'Map1' loaded; UpdateInfoMap posted 1 time(s)"), std::string::npos)
      << out;
  // -1 is returned as is and lies outside the bar's range of 0 to 1, so an exact comparison works.
  EXPECT_EQ(ReportedBar(out), -1.f) << "the loading screen is gone\n" << out;
}

TEST(Boot, HeadlessRunnerIsStillLoadingBeforeTheBarIsFull) {
  // 100 frames are well short of the 143 that the start and the 142 fill steps take.
  const std::string out = RunCli("--memory-prefs --frames 100");
  EXPECT_NE(out.find("scene 'Loading'"), std::string::npos) << out;
  EXPECT_NE(out.find("no map loaded"), std::string::npos) << out;
  // The start frame sets the bar to 0; each later frame is one fill step of 0.007.
  EXPECT_FLOAT_EQ(ReportedBar(RunCli("--memory-prefs --frames 1")), 0.f);
  // 99 steps give 0.693. The tolerance is less than a quarter of one step, so a fill that is one
  // frame off still fails.
  EXPECT_NEAR(ReportedBar(out), 99 * 0.007f, 0.0015f) << out;
}

}  // namespace
}  // namespace stackrunner
