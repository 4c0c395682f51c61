/// GameManager: boot sequence of the loading scene.
///
/// Creation (Awake): the first GameManager becomes `instance`, survives scene loads and
/// grades the device; a later one (from a reloaded "Loading") destroys its own object and
/// neither grades nor starts. Start: screen never sleeps, 60 fps cap, FakeLoading, first-
/// launch values, coin balance — so those values are in place before the first fill step.
///
/// The timed fill is one routine: each step waits 0.004 s of real time (at least one frame),
/// then adds 0.007 while the bar is below 0.99: 142 steps from 0 reach about 0.994 in 32-bit
/// floats. Then it checks the five services once per frame with no time limit (the first
/// check right after the last step); when all are live the bar is set to 1 and "GamePlay" is
/// loaded. If they are still missing after kServiceReportSeconds of real time, one error
/// names them, and the wait goes on.
///
/// A loading scene without "ImageFill" is a content error: it is logged and the fill runs
/// on an internal value, so the boot still reaches the gameplay scene.

#include "game/flow/GameManager.h"

#include <string>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/FirstPlayData.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/SocialEventService.h"

namespace stackrunner {

namespace {

engine::Image* FindLoadingBar() {
  engine::GameObject* host = engine::GameObject::Find(GameManager::kLoadingBarName);
  engine::Image* image = host != nullptr ? host->GetComponent<engine::Image>() : nullptr;
  if (image == nullptr)
    engine::Log::Error(std::string("GameManager: [") + engine::SceneManager::ActiveScene() +
                       "] no active object named \"" + GameManager::kLoadingBarName +
                       "\" with an Image, loading without a bar");
  return image;
}

}  // namespace

void GameManager::Awake() {
  if (!instance.ClaimPersistent(this)) return;
  CheckAndOptimizeQuality();
}

void GameManager::Start() {
  // A copy from a reloaded loading scene is already being destroyed: the start step runs
  // once per launch.
  if (instance.Get() != this) return;
  engine::Platform::SetNeverSleep(true);
  engine::Platform::SetTargetFrameRate(kTargetFrameRate);
  FakeLoading();
  SetFirstPlayData();
}

void GameManager::CheckAndOptimizeQuality() {
  const engine::DeviceInfo device = engine::Platform::Device();
  DeviceQuality = device.processorFrequencyMHz > kCapableProcessorMHz &&
                  device.graphicsMemoryMB > kCapableGraphicsMemoryMB &&
                  device.systemMemoryMB > kCapableSystemMemoryMB;
  engine::Platform::SetQualityLevel(DeviceQuality ? kQualityCapable : kQualityLow);
}

void GameManager::SetFill(float amount) {
  fill_ = amount;
  if (engine::Image* bar = loadingBar.Get()) bar->fillAmount = amount;
}

float GameManager::Fill() const {
  const engine::Image* bar = loadingBar.Get();
  return bar != nullptr ? bar->fillAmount : fill_;
}

void GameManager::FakeLoading() {
  loadingBar = FindLoadingBar();
  SetFill(0.f);
  StartRoutine(FillRoutine(), "FakeLoading");
}

engine::Routine GameManager::FillRoutine() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime(kFillStepSeconds);
    const float fill = Fill();
    if (fill >= kFillStopAmount) break;
    SetFill(fill + kFillStepAmount);
  }
  const float waitStart = engine::Time::UnscaledTime();
  bool reported = false;
  while (!AllServicesLive()) {
    if (!reported && engine::Time::UnscaledTime() - waitStart >= kServiceReportSeconds) {
      std::string names;
      for (const std::string& name : MissingServices()) names += (names.empty() ? "" : ", ") + name;
      engine::Log::Error(std::string("GameManager: [") + kLoadingScene + "] still waiting after " +
                         std::to_string(static_cast<int>(kServiceReportSeconds)) +
                         " s for: " + names + "; \"" + kGamePlayScene +
                         "\" loads once they are live (add them to the loading scene)");
      reported = true;
    }
    co_await engine::NextFrame();
  }
  SetFill(1.f);
  engine::SceneManager::Load(kGamePlayScene);
}

bool GameManager::AllServicesLive() {
  return MusicManager::instance.IsLive() && SoundManager::instance.IsLive() &&
         AnalyticsService::instance.IsLive() && SocialEventService::Instance.IsLive() &&
         AdsManager::instance.IsLive();
}

std::vector<std::string> GameManager::MissingServices() {
  std::vector<std::string> missing;
  if (!MusicManager::instance.IsLive()) missing.emplace_back("MusicManager");
  if (!SoundManager::instance.IsLive()) missing.emplace_back("SoundManager");
  if (!AnalyticsService::instance.IsLive()) missing.emplace_back("AnalyticsService");
  if (!SocialEventService::Instance.IsLive()) missing.emplace_back("SocialEventService");
  if (!AdsManager::instance.IsLive()) missing.emplace_back("AdsManager");
  return missing;
}

void GameManager::LoadToGame() {
  StartRoutine(LoadToGameRoutine(), "LoadToGame");
}

engine::Routine GameManager::LoadToGameRoutine() {
  loadingBar = FindLoadingBar();
  co_await engine::WaitForEndOfFrame();
  async = engine::SceneManager::LoadAsync(kGamePlayScene);
  while (!async->isDone) {
    SetFill(async->progress);
    co_await engine::NextFrame();
  }
}

void GameManager::ReLoadGame() {
  engine::SceneManager::Load(kLoadingScene);
}

void GameManager::ClearRam() {
  engine::Platform::ReclaimMemory();
}

void GameManager::QuitGame() {
  engine::Platform::Quit();
}

void GameManager::SetFirstPlayData() {
  FirstPlayData::Apply();
}

void GameManager::Describe(engine::TypeDescriptor<GameManager>& d) {
  d.Field("CameraFarLow", &GameManager::CameraFarLow).Range(0.f, 100000.f);
}

}  // namespace stackrunner
