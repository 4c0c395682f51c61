#pragma once
// GameSession: the game as the headless runner boots it, for whole-game benchmarks.
//
// An engine with the settings, the game's component types, saves kept in memory and the
// headless stand-ins of the outside services (videos granted, events kept in memory), on the
// shipped content (or the content folder named by STACKRUNNER_BENCH_CONTENT). StartLevel
// loads the GamePlay scene on a chosen level, FillStack brings the runner's stack to a height,
// Nudge starts the run with one touch of the joystick, as a player's first drag does.
//
// The game's log is captured (not printed) and cleared at each level start.
// Also here: a count of heap allocations (every operator new of the process, counted by the
// replacement in GameFrame_bench.cpp), so a benchmark can report allocations per frame.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/GameComponents.h"
#include "game/core/KeySave.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/runner/PlayerMoverment.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/MemoryAnalyticsSink.h"
#include "game/services/ScriptedRewardedVideo.h"
#include "game/services/SocialEventService.h"
#include "game/ui/UIGamePlay.h"

namespace bench {

/// Heap allocations made by the process so far (operator new calls).
extern std::atomic<long> gAllocations;

/// The content folder the benchmarks play: STACKRUNNER_BENCH_CONTENT, else the shipped one.
inline std::string ContentRoot() {
  const char* env = std::getenv("STACKRUNNER_BENCH_CONTENT");
  return env != nullptr && *env != '\0' ? std::string(env) : std::string(STACKRUNNER_CONTENT_DIR);
}

/// Level numbers N with a Resources/Maps/MapN.json, ascending.
inline std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  const std::filesystem::path maps = std::filesystem::path(ContentRoot()) / "Resources" / "Maps";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(maps, error)) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() != ".json" || name.rfind("Map", 0) != 0) continue;
    char* end = nullptr;
    const long n = std::strtol(name.c_str() + 3, &end, 10);
    if (end != nullptr && *end == '\0' && n > 0) levels.push_back(static_cast<int>(n));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

/// Counts the objects of a subtree.
inline int CountObjects(const engine::Transform* t) {
  int n = 1;
  for (const engine::Transform* child : t->Children()) n += CountObjects(child);
  return n;
}

class GameSession {
 public:
  static constexpr float kFrame = 1.f / 60.f;

  GameSession() {
    engine::Resources::SetContentRoot(ContentRoot());
    engine::Settings::Load();
    engine::Platform::ApplySettings();
    stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::PrefStore::SetCurrent(&prefs_);
    stackrunner::AdsManager::SetProvider(std::make_shared<stackrunner::ScriptedRewardedVideo>());
    stackrunner::AnalyticsService::SetSink(std::make_shared<stackrunner::MemoryAnalyticsSink>());
    stackrunner::SocialEventService::SetSink(std::make_shared<stackrunner::MemoryAnalyticsSink>());
  }
  ~GameSession() {
    engine::Input::ClearAxisOverride("Horizontal");
    engine_.reset();
    engine::PrefStore::SetCurrent(nullptr);
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  engine::Engine& Engine() { return *engine_; }
  void Step(float dt = kFrame) { engine_->Step(dt); }
  void Seconds(float seconds) {
    for (float t = 0.f; t < seconds; t += kFrame) Step();
  }

  /// Loads the GamePlay scene on `level` (first time) or rebuilds the level in place, and
  /// steps until the map is ready. Returns the runner, or nullptr when the level has none.
  stackrunner::PlayerMoverment* StartLevel(int level) {
    log_.Clear();
    engine::Prefs::SetInt(stackrunner::KeySave::CurrentLevel, level);
    if (stackrunner::GamePlayController* c = Controller()) {
      ClosePanels();
      engine::Time::SetTimeScale(1.f);
      c->DestroyMap();
      c->ResetData();
      Step();
      c->LoadCurrentLevel();
    } else {
      engine_->Scenes().LoadScene("GamePlay");
      Step();
      if (auto* screen = engine_->GetWorld().FindObjectOfType<stackrunner::UIGamePlay>())
        for (engine::Transform* child : screen->GetTransform()->Children())
          screenParts_.push_back(child->GetGameObject()->InstanceId());
    }
    Seconds(0.5f);
    runner_ = engine_->GetWorld().FindObjectOfType<stackrunner::PlayerMoverment>();
    return runner_.Get();
  }

  stackrunner::GamePlayController* Controller() {
    return stackrunner::GamePlayController::instance.Get();
  }
  stackrunner::PlayerMoverment* Runner() { return runner_.Get(); }

  /// Closes the dialogs the last run opened (the win, lose and revival panels are opened
  /// under the gameplay screen), as the player's tap on their buttons would.
  void ClosePanels() {
    auto* screen = engine_->GetWorld().FindObjectOfType<stackrunner::UIGamePlay>();
    if (screen == nullptr) return;
    for (engine::Transform* child : screen->GetTransform()->Children()) {
      engine::GameObject* go = child->GetGameObject();
      if (std::find(screenParts_.begin(), screenParts_.end(), go->InstanceId()) ==
          screenParts_.end())
        engine::Object::Destroy(go);
    }
  }

  /// Adds cubes until the stack holds `cubes` (or the runner takes no more).
  void FillStack(int cubes) {
    stackrunner::PlayerMoverment* r = Runner();
    if (r == nullptr) return;
    while (static_cast<int>(r->cubeList.size()) < cubes) {
      const size_t before = r->cubeList.size();
      r->AddCube();
      if (r->cubeList.size() == before) break;
    }
  }
  int StackSize() {
    stackrunner::PlayerMoverment* r = Runner();
    return r != nullptr ? static_cast<int>(r->cubeList.size()) : 0;
  }

  /// One frame of a tiny drag, as the player's first touch: the run starts.
  void Nudge() {
    engine::Input::SetAxisOverride("Horizontal", 0.001f);
    Step();
    engine::Input::SetAxisOverride("Horizontal", 0.f);
  }

  /// The map's root, or nullptr.
  engine::GameObject* MapRoot() {
    stackrunner::GamePlayController* c = Controller();
    return c != nullptr && c->currentMapManager.IsLive() ? c->currentMapManager->GetGameObject()
                                                         : nullptr;
  }

 private:
  // The game's log lines are kept here, not printed (a benchmark run plays hundreds of runs).
  engine::LogCapture log_;
  engine::PrefStore prefs_{std::make_unique<engine::MemoryPrefsBackend>()};
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
  engine::Ref<stackrunner::PlayerMoverment> runner_;
  std::vector<uint64_t> screenParts_;  // the gameplay screen's own children, by instance id
};

}  // namespace bench
