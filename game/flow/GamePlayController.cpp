/// GamePlayController: the level controller.
///
/// Creation (Awake): the first controller becomes `instance` and survives scene loads; a
/// later one destroys its own object. Start (first controller only): load the level
/// (`loadLevel` when set, else "CurrentLevel", 1 when absent), then currentCheckPoint = -1 and
/// canAddCube = true.
///
/// LoadLevel instantiates "Maps/Map<N>" at the origin. A number without a template is a
/// content error: logged with the path, and map 1 is loaded instead (nothing if map 1 is
/// missing too). 0.1 s of real time later (so also while the game is paused) the checkpoint
/// restore runs when loadFromCheckPoint was set, then UpdateInfoMap is posted; both are
/// delayed actions hosted by the controller, scheduled in that order.
///
/// DestroyMap stops the map's runner before it asks for the map's destruction, which takes
/// effect at the end of the frame: a run left from the pause dialog (retry, home) must
/// not end in that frame (its dialog would open over the rebuilt map) nor leave its distance,
/// checkpoint or finish in the new run.
///
/// ResetData clears the state of an attempt. Besides the checkpoint and distance fields it
/// also clears Xnumber and isFinished: a new attempt must not inherit the last multiplier
/// (a wrong reward if the stack runs out between the finish line and the first ladder step),
/// nor a finished flag that keeps the in-run buttons dead.

#include "game/flow/GamePlayController.h"

#include "engine/content/Resources.h"
#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/Extension.h"
#include "game/core/FirstPlayData.h"
#include "game/core/KeySave.h"
#include "game/flow/GameManager.h"
#include "game/flow/MapManager.h"
#include "game/runner/PlayerMoverment.h"

namespace stackrunner {

namespace {

constexpr const char* kTag = "GamePlayController";

// Instantiates the map template at `path` at the world origin; nullptr (after logging why)
// when there is none or its root carries no MapManager.
MapManager* InstantiateMap(const std::string& path) {
  engine::GameObject* root =
      engine::Resources::Instantiate(path, nullptr, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  if (root == nullptr) return nullptr;
  MapManager* map = root->GetComponent<MapManager>();
  if (map == nullptr) {
    engine::Log::Error(std::string(kTag) + ": [" + path +
                       "] the map's root has no MapManager, discarding it");
    engine::Object::Destroy(root);
  }
  return map;
}

}  // namespace

std::string GamePlayController::MapPath(int level) {
  return kMapPathPrefix + std::to_string(level);
}

void GamePlayController::Awake() {
  const bool first = !instance.IsLive();
  if (!instance.ClaimPersistent(this)) return;
  if (first) {
    // Started in the gameplay scene without the loading scene (a tool, --scene GamePlay):
    // no GameManager wrote the first-launch values, so a store without saves would play
    // "LEVEL 0" with no upgrades. Written before anything of this scene reads them; a store
    // that holds a level already is left as it is.
    if (!GameManager::instance.IsLive() && !engine::Prefs::HasKey(KeySave::FirstPlay) &&
        !engine::Prefs::HasKey(KeySave::CurrentLevel))
      FirstPlayData::Apply();
  }
}

void GamePlayController::Start() {
  if (instance.Get() != this) return;  // a copy being destroyed
  LoadCurrentLevel();
  currentCheckPoint = -1;
  canAddCube = true;
}

void GamePlayController::LoadCurrentLevel() {
  LoadLevel(loadLevel != 0 ? loadLevel : engine::Prefs::GetInt(KeySave::CurrentLevel, 1));
}

void GamePlayController::LoadLevel(int level) {
  currentMapManager.Reset();
  const std::string path = MapPath(level);
  MapManager* map = InstantiateMap(path);
  if (map == nullptr && level != 1) {
    engine::Log::Error(std::string(kTag) + ": [" + path + "] no map " + std::to_string(level) +
                       ", loading map 1 (" + MapPath(1) + ") instead");
    map = InstantiateMap(MapPath(1));
  }
  if (map == nullptr) {
    engine::Log::Error(std::string(kTag) + ": [" + MapPath(1) +
                       "] no usable map template, no map loaded");
    return;
  }
  currentMapManager = map;

  if (loadFromCheckPoint) {
    Extension::StartDelayAction(this, kMapReadyDelay, true, [this] {
      if (MapManager* current = currentMapManager.Get()) current->LoadCheckPoint();
    });
  } else {
    checkPointLenght = 0.f;
  }
  Extension::StartDelayAction(this, kMapReadyDelay, true, [this] {
    EventDispatcherExtension::PostEvent(this, EventID::UpdateInfoMap);
  });
}

void GamePlayController::SaveCheckPoint(int currentCubeCheckPoint, CheckPoint* checkPoint,
                                        engine::Transform* playertransform, float sttRun,
                                        float turn) {
  this->currentCubeCheckPoint = currentCubeCheckPoint;
  const MapManager* map = currentMapManager.Get();
  currentCheckPoint = map != nullptr ? map->CheckIndexCheckPoint(checkPoint) : -1;
  if (playertransform != nullptr) {
    playerPos = playertransform->Position();
    playerRotate = playertransform->Rotation();
    playerScale = playertransform->LocalScale();
  }
  this->sttRun = sttRun;
  this->turn = turn;
}

void GamePlayController::NextLevel() {
  const int current = engine::Prefs::GetInt(KeySave::CurrentLevel, 0);
  // Once every map was played in order, cycle through maps 2..max-1 at random (the first
  // map teaches, the last is the showpiece).
  const int next =
      current < maxLevelNumber ? current + 1 : engine::Random::Range(2, maxLevelNumber);
  engine::Prefs::SetInt(KeySave::CurrentLevel, next);
  engine::Prefs::AddInt(KeySave::CurrentLevelUI, 1);
  engine::Prefs::Save();
}

void GamePlayController::DestroyMap() {
  if (MapManager* map = currentMapManager.Get()) {
    // The map goes at the end of the frame (the next one after a button press) and until then
    // its runner played on: a lava burn or a stack check coming due lost or won the run left.
    for (PlayerMoverment* runner : map->GetGameObject()->GetComponentsInChildren<PlayerMoverment>())
      runner->Stop();
    engine::Object::Destroy(map->GetGameObject());
  }
  if (GameManager::instance.IsLive()) GameManager::instance->ClearRam();
}

void GamePlayController::ResetData() {
  loadFromCheckPoint = false;
  currentLenght = 0.f;
  coinsHasGot = 0;
  currentCubeCheckPoint = 0;
  currentCheckPoint = -1;
  canAddCube = true;
  Xnumber = 0;
  isFinished = false;
}

void GamePlayController::Describe(engine::TypeDescriptor<GamePlayController>& d) {
  d.Field("loadLevel", &GamePlayController::loadLevel).Range(0, 100000);
  d.Field("maxLevelNumber", &GamePlayController::maxLevelNumber).Range(0, 100000);
}

}  // namespace stackrunner
