#pragma once
/// PlayerMoverment: the player's runner, the component on the root of the runner object that
/// every map template carries. It stands still until the first steering input, then runs
/// forward on its own along a track of straight pieces joined by quarter turns while the
/// joystick steers it sideways; it carries a physical stack of cubes under its body, follows
/// the track's centre line with a camera rig, and ends the run (End / Lose) or saves and
/// restores a checkpoint. The contact handlers Player and PlayerCheckLose call into it; the
/// screen reaches it through the bus (AddCube, ShootBall, SetSkin).
///
/// Heading code sttRun (quarter turns to the right of +z): 0 +z, 1 +x, -1 -x, 2 or -2 -z.
/// turn: -1 after a left turn, 1 after a right turn, 0 before any turn.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Color32.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
template <class T>
class TypeDescriptor;
class GameObject;
class Rigidbody;
class ParticleSystem;
class Material;
}  // namespace engine

namespace stackrunner {

class CheckPoint;

class PlayerMoverment : public engine::Component {
 public:
  const char* TypeName() const override { return "PlayerMoverment"; }

  // --- tuning fixed by the game's rules ---
  /// Turn rate while pivoting, degrees per second (a quarter turn in 0.6 s).
  static constexpr float kTurnDegreesPerSecond = 150.f;
  /// Half width of the road: the runner stays within this of the centre line, world units.
  static constexpr float kSidewaysLimit = 2.f;
  /// Camera transitions reach their target after 1 / kCameraRate = 20 seconds of game time.
  static constexpr float kCameraRate = 0.05f;
  /// Camera height target grows by this times cubes / maxCubeNum.
  static constexpr float kCameraHeightGain = 3.1f;
  /// Camera depth target grows by this times cubes / maxCubeNum.
  static constexpr float kCameraDepthGain = 1.4f;
  /// Resource path of the cube template added to the stack.
  static constexpr const char* kCubeTemplatePath = "Cube/Cube";
  /// Resource path of the ball template fired by ShootBall.
  static constexpr const char* kBallTemplatePath = "Ball";
  /// Height of one cube, world units.
  static constexpr float kCubeHeight = 1.f;
  /// Seconds after an add before the stack is re-centred and the camera follows.
  static constexpr float kRecentreDelay = 0.1f;
  /// Seconds after a wall entry before the stack check runs.
  static constexpr float kCheckCubeDelay = 0.1f;
  /// A cube held back more than this behind the holder (local z), world units, is lost.
  static constexpr float kHeldBackLimit = 0.7f;
  /// A cube pushed more than this to a side (|local x|), world units, is lost.
  static constexpr float kPushedAsideLimit = 1.f;
  /// Seconds a lost cube lingers in the world before it is destroyed (delayed removal).
  static constexpr float kLostCubeLifetime = 0.8f;
  /// Multiplier of the top ladder step: emptying the stack there does not end the run.
  static constexpr int kTopLadderNumber = 20;
  /// Local height of the trail while the top step is reached and cubes are lost.
  static constexpr float kTopTrailHeight = 9.71f;
  /// Seconds after such a loss before the trail is drawn over the ladder (sorting order 1).
  static constexpr float kTopTrailSortDelay = 1.1f;
  /// Seconds between two cube losses in lava.
  static constexpr float kLavaInterval = 0.5f;
  /// Routine name of the lava losses (stopped by name when the runner leaves lava).
  static constexpr const char* kLavaRoutineName = "_OnTouchLava";
  /// Seconds the bridge holds the stack's cubes in place horizontally.
  static constexpr float kBridgeHoldSeconds = 1.f;
  /// Pop-up text: grows to this times its scale, then shrinks away.
  static constexpr float kTextPopScale = 1.3f;
  static constexpr float kTextGrowSeconds = 0.3f;     ///< pop-up text growth, seconds
  static constexpr float kTextShrinkSeconds = 0.15f;  ///< pop-up text shrink, seconds
  /// Real seconds after a checkpoint restore before the camera rig and trail come back.
  static constexpr float kRestoreCameraDelay = 0.1f;
  /// Scaled seconds after the first input before the shoot-ball tutorial is requested.
  static constexpr float kTutShootBallDelay = 0.7f;
  /// Map number ("CurrentLevel") that teaches the add-cube button.
  static constexpr int kTutAddCubeLevel = 2;
  /// Shown level number ("CurrentLevelUI") that teaches the shoot button.
  static constexpr int kTutShootBallLevelUI = 3;
  /// Impulse given to a fired ball along the heading, newton-seconds.
  static constexpr float kBallImpulse = 20.f;
  /// With this many cubes or more a ball starts above the trail (not at the body).
  static constexpr int kBallHighCubeCount = 4;
  /// Height of a high ball above the trail's local height, world units.
  static constexpr float kBallHeightAboveTrail = 4.5f;

  // --- fields, in the template's order (editor: set by the map template) ---
  /// Editor: the runner's physics body, frozen by Stop.
  engine::Ref<engine::Rigidbody> _rigidbody;
  /// Editor: factor applied to forwardSpeedNormal when a turn completes.
  float SpeedRatio = 1.f;
  /// Editor initial value: current forward speed, units per second.
  float forwardSpeed = 0.f;
  /// Editor: speed set by a "Speed1" zone, units per second.
  float forwardSpeedTurn1 = 0.f;
  /// Editor: speed set by a "Speed2" zone, units per second.
  float forwardSpeedTurn2 = 0.f;
  /// Editor: speed set by a "Speed3" zone, units per second.
  float forwardSpeedTurn3 = 0.f;
  /// Editor: base speed; after each turn forwardSpeed = forwardSpeedNormal * SpeedRatio.
  float forwardSpeedNormal = 0.f;
  /// Editor: steering speed at full joystick deflection, units per second.
  float sidewaysSpeed = 0.f;
  /// Joystick value read this frame, -1..1.
  float horizontalInput = 0.f;
  /// The runner is moving forward.
  bool run = false;
  /// Steering and the sideways limit are suspended (during a turn, and after Stop).
  bool _lockControl = false;
  /// Side of the latest turn: -1 left, 1 right, 0 while no turn has been taken.
  int turn = 0;
  /// Heading code (a whole number held in a float): 0 +z, 1 +x, -1 -x, 2 or -2 -z.
  float sttRun = 0.f;
  /// Editor: the cube holder, parent of the stack and pivot of turns.
  engine::Ref<engine::GameObject> CubeParent;
  /// Editor: the runner's body, standing on top of the stack.
  engine::Ref<engine::GameObject> human;
  /// Editor: stack limit (the stack holds maxCubeNum + 1) and the camera rule's denominator.
  int maxCubeNum = 10;
  /// The stacked cubes: from the oldest, topmost (first) to the newest, bottom (last).
  std::vector<engine::Ref<engine::GameObject>> cubeList;
  /// Degrees turned in the current turn: from 0 towards -90 (left) or 90 (right).
  float angle = 0.f;
  /// World coordinate of the current straight's centre line across the direction of travel
  /// (its x along z, its z along x); -1 on a new component, the template sets the first.
  float currentCenterGroundPoint = -1.f;
  /// True while the current straight runs along x, false along z.
  bool xzAxis = false;
  /// The runner has crossed the finish line.
  bool finish = false;
  /// Editor: the object with the camera, inside CameraParent; the camera rule moves it.
  engine::Ref<engine::GameObject> MainCam;
  /// The camera's base local position (world units in the rig).
  glm::vec3 AsisCam{0.f};
  /// Editor: the object with the trail renderer behind the runner.
  engine::Ref<engine::GameObject> Trail;
  /// Editor: the magnet field, inactive until a magnet is picked up.
  engine::Ref<engine::GameObject> MagnetGameObject;
  /// Editor: seconds the magnet field stays on.
  float timeMagnet = 5.f;
  /// Run distance covered so far, world units.
  float distanceTravelled = 0.f;
  /// World position at the previous distance measurement.
  glm::vec3 lastPosition{0.f};
  /// Editor: the three pop-up texts used in turn when a cube is added (inactive when idle).
  std::vector<engine::Ref<engine::GameObject>> txtAddCube;
  /// Editor: played on each coin.
  engine::Ref<engine::ParticleSystem> parAddCoin;
  /// Editor: played on each added cube.
  engine::Ref<engine::ParticleSystem> parAddCube;
  /// ChangeUI was already posted by this runner.
  bool isPushChangeUI = false;
  /// The add-cube tutorial was already requested.
  bool isPushTut = false;
  /// The shoot-ball tutorial was already requested.
  bool isPushTutShotBall = false;
  /// Editor: the camera rig that follows the runner.
  engine::Ref<engine::GameObject> CameraParent;
  /// Ground contacts may update the centre line.
  bool checkCenterGroundPoint = false;
  /// The ball fired last.
  engine::Ref<engine::GameObject> ball;
  /// Editor: one decoration per skin number, shown only with that skin.
  std::vector<engine::Ref<engine::GameObject>> SkinObject;
  /// Editor: the body's material per skin number.
  std::vector<std::shared_ptr<engine::Material>> skinMaterial;
  /// Editor: the trail's head colour per skin number (8-bit channels).
  std::vector<engine::Color32> skinColorTrail;

  // --- movement and camera ---
  /// Heading a quarter turn to the left; turn = -1, angle = 0.
  void TurnLeft();
  /// Heading a quarter turn to the right; turn = 1, angle = 0.
  void TurnRight();
  /// _lockControl = _lock.
  void LockControlOnTurn(bool _lock);
  /// Speed zones: 0 -> forwardSpeedTurn1 (only from exactly the normal speed), 1 ->
  /// forwardSpeedTurn2 (from at most the normal speed), 2 -> forwardSpeedTurn3 (from at most
  /// forwardSpeedTurn2); anything else no change.
  void ChangeSpeed(int speedNum);
  /// Rounds a yaw (degrees) to a quarter turn; q = angle / 90: q < 0.5 -> 0, 0.5 < q < 1.5 ->
  /// 90, 1.5 < q < 2.5 -> 180, 2.5 < q < 3.5 -> 270, everything else (q exactly 0.5, 1.5, 2.5
  /// or q >= 3.5) -> 0.
  static float RoundAngle(float angle);
  /// Stops the runner: run false, controls locked, body frozen in position and rotation,
  /// lava no longer burns it.
  void Stop();
  /// Detaches the camera rig: it becomes the runner's sibling with the runner's local scale.
  void SetCam();
  /// Moves the rig to the runner (turning with it), on the centre line across the travel.
  void SyncCamera(bool xzAsis);
  /// Starts a camera transition towards the height and depth for `currentCube` cubes (1
  /// counts as 0); nothing after the finish line.
  void ConfigCamera(float currentCube);

  // --- cube stack ---
  /// Adds one cube at the bottom of the stack (nothing while it holds more than maxCubeNum).
  void AddCube();
  /// Removes `_cube` from the stack; destroys it 0.8 s later when `isDelay`, else at once.
  void RemoveCube(engine::GameObject* _cube, bool isDelay);
  /// Removes the last (bottom) cube at once; nothing on an empty stack.
  void RemoveLastCube();
  /// Schedules the stack check 0.1 s later (scaled): cubes held back beyond 0.7 or pushed
  /// aside beyond 1 are removed, the rest re-centred.
  void CheckCube();
  /// Refills cubeList with the cube holder's children, in child order.
  void CheckListCube();
  /// Adds the saved "StartCubeNumber" cubes.
  void SetStartCubeNumer();
  /// Plays the pop-up animation on `text` (grow to 1.3x in 0.3 s, shrink in 0.15 s).
  void PlayTextAddCube(engine::GameObject* text);

  // --- contacts ---
  /// Lava entered (`isTouch`) or left: loses a cube now and every 0.5 s while inside, until
  /// the run ends (a stopped runner is not burnt, so a lost run is not lost a second time).
  void OnTouchLava(bool isTouch);
  /// Holds the stack's cubes horizontally for 1 s (rotation stays frozen after).
  void OnTouchBridge();
  /// Switches the magnet field on for timeMagnet seconds.
  void OnMagnet();
  /// A coin: sound, coinsHasGot + 1, coin effect restarted.
  void OnGetCoin();
  /// Ground contact with `ground` (the touched piece): updates the centre line and axis.
  void OnGroundContact(const engine::GameObject& ground);

  // --- run outcome and checkpoints ---
  /// The run is won: Stop, post Win, clear the controller's run flags. Nothing once stopped.
  void End();
  /// The run failed: Stop; ShowRevival once after a checkpoint, else Lose (final). Nothing
  /// once stopped (a run ends once).
  void Lose();
  /// Stores the runner's state at `checkPoint` in the level controller.
  void SaveCheckPoint(CheckPoint* checkPoint);
  /// Puts this (new) runner back to the controller's checkpoint snapshot. A runner started
  /// for a restore takes no steering until then.
  void LoadCheckPoint();
  /// Requests the add-cube tutorial once, on map 2 while it was not done.
  void CallShowTutAddCube();
  /// Requests the shoot-ball tutorial 0.7 s later, once, on shown level 3 while not done.
  void CallShowTutShootBall();

  // --- balls and skin ---
  /// Fires one ball from the body along the heading with an impulse of 20; the ball is a
  /// child of the runner's map (the root of its tree), so it goes when the map goes.
  void ShootBall();
  /// Shows skin `skinNum`: its decoration, body material and trail colour.
  void SetSkinCube(int skinNum);

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<PlayerMoverment>& d);

  /// Unit vector of heading `sttRun` (zero for a code outside the table).
  static glm::vec3 HeadingVector(float sttRun);
  /// Unit vector of the right-hand side of heading `sttRun` (zero outside the table).
  static glm::vec3 RightVector(float sttRun);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine _ConfigCamera(float n);
  engine::Routine _OnTouchLava();
  void Recentre();

  bool stopped_ = false;  // Stop was called: the run is over for this runner
};

}  // namespace stackrunner
