#pragma once
/// UIGamePlay: the one screen of the gameplay scene. It holds the home layout (`UIBeforePlay`)
/// and the in-run layout (`UIPlay`) with their counters, the road progress bar, the in-run
/// buttons (add a cube, shoot a ball), the two allowance upgrades, the tutorials and the wait
/// cover shown while the map is rebuilt; it opens the dialogs from "UI/Panel..." templates as
/// the last child of its own object.
///
/// The screen learns of the run only through the event bus (fourteen listeners, registered
/// when it is created) and tells the runner of button presses by posting `AddCube` and
/// `ShootBall`. Nothing calls into it directly and it keeps no static instance; its
/// operations are public so that tests and scripts can drive them.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Listener.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace stackrunner {

class GamePlayController;
class ImageCheckPoint;

class UIGamePlay : public engine::Component {
 public:
  const char* TypeName() const override { return "UIGamePlay"; }

  /// Number of cube icons, and the cap of the cube upgrade.
  static constexpr int kCubeIconCount = 10;
  static constexpr int kMaxCubeBonusCap = 10;
  /// Half the road bar's width, layout units: -350 is the path's start, +350 its end.
  static constexpr float kRoadHalfWidth = 350.f;
  /// A flag turns red when the runner is at most this short of it, world units.
  static constexpr float kFlagReach = 1.5f;
  /// Real seconds between removing the map and loading it again.
  static constexpr float kRebuildDelay = 0.1f;
  /// Real seconds after the reload before the full refresh.
  static constexpr float kRefreshAfterRebuild = 0.15f;
  /// Real seconds between a tutorial event and its overlay.
  static constexpr float kTutorialDelay = 1.f;
  /// Real seconds between a granted video (upgrade, video ball) and the refresh.
  static constexpr float kAfterVideoDelay = 0.1f;

  /// Resource paths of the dialogs.
  static constexpr const char* kPanelWin = "UI/PanelWin";
  static constexpr const char* kPanelLose = "UI/PanelLose";
  static constexpr const char* kPanelRevival = "UI/PanelReturnCheckPoint";
  static constexpr const char* kPanelPause = "UI/PanelPause";
  static constexpr const char* kPanelSetting = "UI/PanelSetting";
  static constexpr const char* kPanelRate = "UI/PanelRate";
  static constexpr const char* kPanelSkin = "UI/PanelSkin";

  /// Toast texts.
  static constexpr const char* kTextGoodJob = "GOOD JOB!";
  static constexpr const char* kTextUpgradeCube = "Upgrade Cube success!";
  static constexpr const char* kTextUpgradeBall = "Upgrade Ball success!";

  // --- editor data (widgets of the layout), in declaration order ---
  engine::Ref<engine::Button> btnAddCube;    ///< in-run: adds one cube to the stack
  engine::Ref<engine::Button> btnShootBall;  ///< in-run: fires one ball
  engine::Ref<engine::Text> txtCubeNum;      ///< "CubeBonus"
  engine::Ref<engine::Text> txtCubeNum1;     ///< "CubeBonus", a second display
  engine::Ref<engine::Text> txtCubeNum2;     ///< "MaxCubeBonus"
  engine::Ref<engine::Text> txtBallNum;      ///< "BallNum"; hidden when none are left
  engine::Ref<engine::Text> txtBallNum1;     ///< "MaxBallNum"
  engine::Ref<engine::Text> txtLevel;        ///< "CurrentLevelUI"
  engine::Ref<engine::Text> txtLevelName;    ///< the current map's name (under txtLevel)
  engine::Ref<engine::Text> txtCoins;        ///< "Gold"
  engine::Ref<engine::Image> imgFillRoad;    ///< road progress fill
  /// One icon per cube left to add; exactly kCubeIconCount entries.
  std::vector<engine::Ref<engine::GameObject>> cubeUIs;
  /// The checkpoint flags of the road bar, in checkpoint order.
  std::vector<engine::Ref<ImageCheckPoint>> CheckPointFlag;
  /// The runner's marker on the road bar.
  engine::Ref<engine::RectTransform> ImgTriangle;
  /// Distance run as last copied from GamePlayController, world units.
  float currentLenght = 0.f;
  /// Length of the current map's path, world units (0 until the first map information).
  float totalLenght = 0.f;
  /// Path distance of each checkpoint of the current map, world units, in checkpoint order.
  std::vector<float> checkPointLenght;
  engine::Ref<engine::Button> btnPause;           ///< opens the pause panel
  engine::Ref<engine::GameObject> UIPlay;         ///< root of the in-run layout
  engine::Ref<engine::GameObject> UIBeforePlay;   ///< root of the home layout
  engine::Ref<engine::Button> BtnSetting;         ///< opens the settings panel
  engine::Ref<engine::Button> BtnBall;            ///< held; the screen never touches it
  engine::Ref<engine::Button> BtnChooseCube;      ///< opens the skin shop
  engine::Ref<engine::Button> BtnSkin;            ///< held; the screen never touches it
  engine::Ref<engine::Button> BtnIncreaseCube;    ///< raises "MaxCubeBonus" by video
  engine::Ref<engine::Button> BtnIncreaseBall;    ///< raises "MaxBallNum" by video
  engine::Ref<engine::GameObject> ImgBgCoin;      ///< coin counter background; pulses
  engine::Ref<engine::GameObject> TutGameObject;  ///< overlay of the add-cube tutorial
  engine::Ref<engine::GameObject> TutMask;        ///< mask shown with both tutorials
  engine::Ref<engine::GameObject> _SpriteMask;    ///< moved onto the taught button
  engine::Ref<engine::GameObject> tutShootBall;   ///< overlay of the shoot-ball tutorial
  engine::Ref<engine::GameObject> ImageWait;      ///< cover shown while the map is rebuilt
  engine::Ref<engine::GameObject> imgVideoBall;   ///< "next ball by video" sign
  engine::Ref<engine::GameObject> Hand;           ///< held; the screen never touches it

  // --- screen state and counters ---
  /// Registers the fourteen bus listeners.
  void RegisterEvent();
  /// Full refresh: counters, upgrade button, cube icons, flags, level and progress.
  void SetUIStt();
  /// Shows the in-run layout when `isPlaying`, else the home layout; then CheckTut.
  void ChangeUI(bool isPlaying);
  /// Shows or hides the two in-run buttons by level and tutorial state.
  void CheckTut();
  /// Redraws the coin balance and pulses its background.
  void UpdateCoin();

  // --- road progress ---
  /// Takes the loaded map's path length and checkpoint distances, then SetUIStt.
  void UpdateInfoMap();
  /// Redraws the fill and the marker from `currentLenght`.
  void SetUIProcess();
  /// Horizontal anchored position on the road bar of path distance `d`, layout units.
  float RoadX(float d) const;

  // --- run transitions and dialogs ---
  /// Rebuilds the map (0.1 s real time) with the run cleared and refilled; home layout.
  void BackHome();
  /// As BackHome, keeping the in-run layout.
  void RePlay();
  /// Rebuilds the map without clearing the run or refilling; the runner restarts at the
  /// saved checkpoint.
  void ReVival();
  /// Opens "UI/PanelLose".
  void ShowLose();
  /// Opens "UI/PanelWin".
  void ShowWin();
  /// Marks the revival as offered and opens "UI/PanelReturnCheckPoint".
  void ShowRevival();
  /// Opens "UI/PanelPause" (the panel pauses the game itself).
  void ShowPause();
  /// Opens "UI/PanelSetting".
  void ShowSetting();
  /// Opens "UI/PanelRate".
  void ShowRate();
  /// Opens "UI/PanelSkin".
  void ShowChooseSkin();

  // --- in-run buttons, upgrades, tutorials ---
  /// Spends one "CubeBonus" and posts AddCube while the run allows it; completes a due
  /// add-cube tutorial on map 2.
  void AddCube();
  /// Spends one "BallNum" and posts ShootBall while the run allows it (a video when none is
  /// left); completes a due shoot-ball tutorial on map 3.
  void ShootBall();
  /// Asks for a rewarded video that grants one ball.
  void WatchVideoToShootBall();
  /// The granted ball: "BallNum" + 1, then 0.1 s later a refresh and ShootBall.
  void CallBackVideoToShootBall();
  /// Asks for a rewarded video that grants the cube upgrade.
  void IncreaseCubeClick();
  /// "MaxCubeBonus" and "CubeBonus" = "MaxCubeBonus" + 1, at most 10; toast; refresh later.
  void IncreaseCube();
  /// Asks for a rewarded video that grants the ball upgrade.
  void IncreaseBallClick();
  /// "MaxBallNum" and "BallNum" = "MaxBallNum" + 1; toast; refresh later.
  void IncreaseBall();
  /// Shows the add-cube button and, 1 s of real time later, freezes the game under its
  /// overlay (unless the tutorial was completed meanwhile).
  void ShowTutAddCube();
  /// Hides the overlay, shows "GOOD JOB!" and stores "IsTutAddCube" 1.
  void CloseTutAddCube();
  /// As ShowTutAddCube, for the shoot-ball button.
  void ShowTutShootBall();
  /// Hides the overlay, shows "GOOD JOB!" and stores "IsTutShootBall" 1.
  void CloseTutShootBall();
  /// A tutorial overlay is up that `taught` (a button, or nullptr) does not close: while
  /// one freezes the game only its own button answers.
  bool TutorialShowing(const engine::Button* taught) const;

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<UIGamePlay>& d);

  /// Creation: wires the buttons, registers the listeners, refills the per-run allowances
  /// and refreshes every counter.
  void Awake() override;
  /// Per frame during a run: redraws the progress, then copies the controller's distance.
  void Update() override;

 private:
  /// Registers the Win listener (again after each rebuild: removing the map drops it).
  void RegisterWin();
  /// Shows the cover, removes the map and clears the run with a refill (BackHome, RePlay);
  /// false when there is no controller.
  bool TearDownRun();
  /// After kRebuildDelay: reload, hide the cover, listen for Win, refresh kRefreshAfterRebuild
  /// later; `home` also shows the home layout at once.
  void ScheduleReload(bool home);
  /// Draws the road bar at the flag a revived run starts from (the controller's distance
  /// included, which the bar follows every frame).
  void ShowRestoredDistance(GamePlayController& controller);
  /// "CubeBonus" = "MaxCubeBonus", "BallNum" = "MaxBallNum", saved.
  static void RefillAllowances();
  /// Creates the template at `path` as the last child of the screen's object.
  engine::GameObject* OpenPanel(const char* path);
  /// The flag layout of SetUIStt.
  void LayoutFlags();

  Listener winListener_;  // the Win listener registered last
};

}  // namespace stackrunner
