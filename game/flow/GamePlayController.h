#pragma once
/// GamePlayController: the level controller of the gameplay scene. It loads the map template
/// "Maps/Map<N>" of the current level and places it at the origin, advances the saved level
/// after a run, keeps the runner's checkpoint snapshot for a revival, and holds the state of
/// the current run that the runner, the gameplay screen and the panels share. One instance
/// survives scene changes; everyone reaches it through `instance` after checking IsLive().

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Transform;
}  // namespace engine

namespace stackrunner {

class MapManager;
class CheckPoint;

class GamePlayController : public engine::Component {
 public:
  const char* TypeName() const override { return "GamePlayController"; }

  /// The one live controller (not live before the gameplay scene was loaded).
  static inline engine::InstanceSlot<GamePlayController> instance;

  /// Resource path prefix of the map templates; the level number follows in decimal.
  static constexpr const char* kMapPathPrefix = "Maps/Map";
  /// Seconds of real time between placing a map and the restore / UpdateInfoMap post.
  static constexpr float kMapReadyDelay = 0.1f;

  // --- editor data ---
  /// When not 0, the map number loaded instead of the saved level (for testing a map).
  int loadLevel = 0;
  /// Number of the highest map; NextLevel cycles through 2..maxLevelNumber-1 after it.
  int maxLevelNumber = 0;

  // --- run state ---
  /// MapManager on the root of the map now in the scene; not live between maps.
  engine::Ref<MapManager> currentMapManager;
  /// Reward multiplier: number of the last ladder step the runner touched.
  int Xnumber = 0;
  /// Cubes under the runner at the last checkpoint.
  int currentCubeCheckPoint = 0;
  /// Index of the last checkpoint passed in the map's checkpoint order; -1 when none.
  int currentCheckPoint = 0;
  /// Runner's world position at the last checkpoint, world units.
  glm::vec3 playerPos{0.f};
  /// Runner's local scale at the last checkpoint.
  glm::vec3 playerScale{0.f};
  /// Runner's world rotation at the last checkpoint.
  glm::quat playerRotate{1.f, 0.f, 0.f, 0.f};
  /// The next map load restores the last checkpoint.
  bool loadFromCheckPoint = false;
  /// Distance run in the current run, world units.
  float currentLenght = 0.f;
  /// Distance run when the last checkpoint was saved, world units.
  float checkPointLenght = 0.f;
  /// Runner's heading state at the last checkpoint (0 +z, 1 +x, -1 -x, +-2 -z).
  float sttRun = 0.f;
  /// Runner's turn state at the last checkpoint (an integer held in a float).
  float turn = 0.f;
  /// The revival offer was already shown in this run.
  bool isShowRevival = false;
  /// The runner has crossed the finish line.
  bool isFinished = false;
  /// The add-cube and shoot buttons may act.
  bool canAddCube = false;
  /// Coins collected in the current run.
  int coinsHasGot = 0;

  // --- operations ---
  /// Loads map `level` ("Maps/Map" + level), places it at the origin and schedules the
  /// checkpoint restore (when loadFromCheckPoint) and the UpdateInfoMap post 0.1 s later in
  /// real time. A missing template logs an error naming the path and loads map 1 instead.
  void LoadLevel(int level);
  /// LoadLevel with loadLevel when it is not 0, else with the saved "CurrentLevel" (1).
  void LoadCurrentLevel();
  /// Takes the checkpoint snapshot: cube count, index of `checkPoint` in the map's order,
  /// world position / world rotation / local scale of `playertransform`, heading and turn.
  void SaveCheckPoint(int currentCubeCheckPoint, CheckPoint* checkPoint,
                      engine::Transform* playertransform, float sttRun, float turn);
  /// Advances the saved level ("CurrentLevel" + 1, or a random map 2..max-1 once past the
  /// last) and the shown level ("CurrentLevelUI" + 1); saves the store.
  void NextLevel();
  /// Destroys the current map (with its runner and flags) and reclaims memory. The runner is
  /// stopped at once: it does nothing more in the frame left before the map goes.
  void DestroyMap();
  /// Clears the run state for a new attempt (not on revival).
  void ResetData();

  /// "Maps/Map" followed by `level` in decimal, e.g. "Maps/Map12".
  static std::string MapPath(int level);

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<GamePlayController>& d);

  void Awake() override;
  void Start() override;
};

}  // namespace stackrunner
