#pragma once
// The runner's test bench: an engine with throwaway saves, the content of
// tests/fixtures/runner (the runner template "Runner/Runner" and the cube "Cube/Cube"), a
// level controller that does not load maps by itself, a sound manager whose clips carry their
// names, a journal of the bus events the runner posts, and builders for small tracks in code:
// ground pieces (top at y = 0), tagged trigger boxes and solid walls.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/GameComponents.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/EventID.h"
#include "game/core/GemManager.h"
#include "game/flow/GamePlayController.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerMoverment.h"
#include "tests/game/core/TestSaves.h"

namespace runner_test {

using stackrunner::EventID;
using stackrunner::GamePlayController;
using stackrunner::PlayerMoverment;

inline constexpr float kFrame = 0.02f;  // one frame = one physics step

inline std::shared_ptr<engine::AudioClip> NamedClip(const std::string& name) {
  // 100 s long, so that no voice ends during a test.
  return std::make_shared<engine::AudioClip>(name, 1, 10, std::vector<float>(1000, 0.25f));
}

class RunnerTest : public ::testing::Test {
 public:
  RunnerTest() {
    engine::Resources::SetContentRoot(STACKRUNNER_FIXTURES_DIR "/runner");
    stackrunner::RegisterGameComponents(engine::ComponentRegistry::Global());
    stackrunner::GemManager::Load();
    // A controller as its start step leaves it, without loading a map (it stays disabled).
    controller_ =
        engine::GameObject::Create("GamePlayController")->AddComponent<GamePlayController>();
    controller_->SetEnabled(false);
    controller_->currentCheckPoint = -1;
    controller_->canAddCube = true;
    MakeSoundManager();
    for (EventID id : {EventID::ChangeUI, EventID::Win, EventID::Lose, EventID::ShowRevival,
                       EventID::ShowTutAddcube, EventID::ShowTutShootBall, EventID::UpdateCoin,
                       EventID::CheckPoint})
      Listen(id);
    map_ = engine::GameObject::Create("Map");
  }
  ~RunnerTest() override {
    engine::Input::ClearAxisOverride("Horizontal");
    engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR);
  }

  // --- the scene ---

  // A runner from the template, its origin at `position` (0.5 above the ground's top for
  // the bottom cube to rest on it), after its start step (one frame).
  PlayerMoverment& MakeRunner(const glm::vec3& position = {0.f, 0.5f, 0.f}) {
    engine::GameObject* go = engine::Resources::Instantiate(
        "Runner/Runner", map_->GetTransform(), position, glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_NE(go, nullptr) << "the runner template";
    runner_ = go->GetComponent<PlayerMoverment>();
    Step();
    return *runner_;
  }
  PlayerMoverment& Runner() { return *runner_; }
  stackrunner::Player& Contacts() {
    return *runner_->GetGameObject()->GetComponentInChildren<stackrunner::Player>();
  }
  GamePlayController& Controller() { return *controller_; }

  // A box collider on a new object under the map, tagged `tag`.
  engine::BoxCollider* Box(const std::string& tag, const glm::vec3& position, const glm::vec3& size,
                           bool trigger, float yaw = 0.f) {
    engine::GameObject* go = engine::GameObject::Create(tag, map_->GetTransform());
    go->SetTag(tag);
    go->GetTransform()->SetLocalPosition(position);
    if (yaw != 0.f) go->GetTransform()->SetLocalEulerAngles({0.f, yaw, 0.f});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  // A road piece 5 wide and 1 thick, top at y = 0, centred at (x, z) and `length` long along
  // z (yaw 0) or along x (yaw 90).
  engine::BoxCollider* Ground(float x, float z, float length, float yaw = 0.f) {
    return Box("Ground", {x, -0.5f, z}, {5.f, 1.f, length}, false, yaw);
  }
  // A wide untagged floor, top at y = 0: it holds the stack without touching the centre line.
  engine::BoxCollider* Floor() {
    return Box("Untagged", {0.f, -0.5f, 0.f}, {100.f, 1.f, 100.f}, false);
  }
  // Destroys the map with everything on it (the runner, its rig) and starts an empty one,
  // with an empty journal.
  void NewMap() {
    engine::Object::Destroy(map_);
    Step();
    map_ = engine::GameObject::Create("Map");
    runner_ = nullptr;
    events_.clear();
  }
  // A trigger across the road at distance `z` along +z (1 deep, 1 high, 5 wide).
  engine::BoxCollider* ZoneAt(const std::string& tag, float z, float depth = 1.f) {
    return Box(tag, {0.f, 0.5f, z}, {5.f, 1.f, depth}, true);
  }
  // A wall `height` cubes high across the road, its front face at `z`.
  engine::BoxCollider* WallAt(float z, float height) {
    return Box("Obstacle", {0.f, height * 0.5f, z + 0.5f}, {5.f, height, 1.f}, false);
  }

  // --- time and input ---

  void Step(float dt = kFrame) { engine_.Step(dt); }
  void Seconds(float seconds, float dt = kFrame) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) engine_.Step(dt);
  }
  void Steer(float value) {
    if (value == 0.f)
      engine::Input::ClearAxisOverride("Horizontal");
    else
      engine::Input::SetAxisOverride("Horizontal", value);
  }
  // A nudge that starts the run without moving the runner off its line.
  void StartRunning() {
    Steer(0.001f);
    Step();
    Steer(0.f);
  }

  // --- what happened ---

  // Journals every post of `id` by its name (the fixture listens to the runner's events).
  void Listen(EventID id) {
    stackrunner::EventDispatcherExtension::RegisterListener(
        nullptr, id, [this, id](engine::Component*, const std::any& param) {
          std::string entry = stackrunner::ToString(id);
          if (id == EventID::ChangeUI && !std::any_cast<bool>(param)) entry += "(false)";
          events_.push_back(entry);
        });
  }

  // Names of the clips started on the sound manager's effect source since the last call.
  std::vector<std::string> TakeSounds() {
    std::vector<std::string> fresh;
    uint32_t newest = lastVoice_;
    for (const engine::AudioVoice& v : engine::AudioSystem::Current()->Mixer().Voices()) {
      if (!v.oneShot || v.source.Get() != fx_ || v.id <= lastVoice_) continue;
      fresh.push_back(v.clip->Name());
      newest = std::max(newest, v.id);
    }
    lastVoice_ = newest;
    return fresh;
  }
  int Count(const std::vector<std::string>& names, const std::string& prefix) {
    int n = 0;
    for (const std::string& s : names) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  const std::vector<std::string>& Events() const { return events_; }
  void ClearJournal() { events_.clear(); }
  int EventCount(EventID id) const {
    int n = 0;
    for (const std::string& e : events_) n += e == stackrunner::ToString(id) ? 1 : 0;
    return n;
  }
  std::vector<engine::GameObject*> Cubes() const {
    std::vector<engine::GameObject*> out;
    for (const auto& c : runner_->cubeList) out.push_back(c.Get());
    return out;
  }
  int CubeCount() const { return static_cast<int>(runner_->cubeList.size()); }
  glm::vec3 Position() const { return runner_->GetTransform()->Position(); }

  game_test::TestSaves saves_;
  engine::Engine engine_;

 private:
  void MakeSoundManager() {
    engine::GameObject* host = engine::GameObject::Create("Sound");
    fx_ = host->AddComponent<engine::AudioSource>();
    auto* sound = host->AddComponent<stackrunner::SoundManager>();
    sound->audioFX = fx_;
    sound->colectCube = {NamedClip("collectCube0"), NamedClip("collectCube1"),
                         NamedClip("collectCube2")};
    sound->dropCube = NamedClip("dropCube");
    sound->magnet = NamedClip("magnet");
    sound->coin = {NamedClip("coin0"), NamedClip("coin1")};
    sound->shootball = NamedClip("shootball");
    sound->checkPoint = NamedClip("checkPoint");
  }
  GamePlayController* controller_ = nullptr;
  engine::AudioSource* fx_ = nullptr;
  engine::GameObject* map_ = nullptr;
  PlayerMoverment* runner_ = nullptr;
  std::vector<std::string> events_;
  uint32_t lastVoice_ = 0;
};

}  // namespace runner_test
