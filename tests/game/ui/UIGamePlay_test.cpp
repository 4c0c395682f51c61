/*
 * Runs the gameplay screen inside a stepping engine and checks what its widgets show, which events
 * it posts and what reaches the saved preferences. The fixture seeds the saves, builds a
 * controller, a canvas with the screen and a toast, and offers small readers over widgets, canvas
 * children, recorded events and the reopened store. A test usually calls Scene(), changes saves or
 * controller fields, posts an event or clicks a button, then steps frames until delayed work is
 * due. Creation refills the allowances, so a test that needs a low one sets it after the screen
 * exists. Tests that build several scenes destroy the old objects first.
 */
#include "game/ui/UIGamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/KeySave.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/services/AdsManager.h"
#include "game/services/ScriptedRewardedVideo.h"
#include "game/ui/ImageCheckPoint.h"
#include "game/ui/NotiRW.h"
#include "tests/game/core/TestSaves.h"

namespace stackrunner {
namespace {

using engine::GameObject;
using engine::Prefs;
using engine::Transform;
using Outcome = ScriptedRewardedVideo::Outcome;

// Every wait is a whole number of these steps, so 0.1 s is five frames and 0.06 s is three.
// Changing it shifts the moments at which the timed tests look at the screen.
constexpr float kFrame = 0.02f;

// The RectTransform goes on at once because the road bar checks read anchored positions from it. A
// null parent makes a root object, as for the canvas.
GameObject* Widget(const std::string& name, Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<engine::RectTransform>();
  return object;
}

// Returns the component rather than its object, so that it can be assigned straight to a screen
// field; callers reach the object through GetGameObject().
template <class T>
T* Add(const std::string& name, Transform* parent) {
  return Widget(name, parent)->AddComponent<T>();
}

// A saved write: the tests reopen the store to see what was committed.
void Set(const std::string& key, int value) {
  Prefs::SetInt(key, value);
  Prefs::Save();
}

// The gameplay scene built in code over the maps and stub dialogs of tests/fixtures/ui
// (Map1: a 200-unit path, one checkpoint at 50, a finish line): the controller, a canvas with
// the screen (home layout shown, in-run layout hidden, four road flags), and a toast.
class UIGamePlayTest : public ::testing::Test {
 protected:
  // The body may already write preferences and touch the engine because the members saves_ and
  // engine_ are constructed before it runs. The content root and the component registry are set
  // here, ahead of the first frame in which the controller loads a map from the fixtures.
  UIGamePlayTest() {
    engine::Resources::SetContentRoot(STACKRUNNER_FIXTURES_DIR "/ui");
    RegisterGameComponents(engine::ComponentRegistry::Global());
    engine::Platform::ResetForTests();
    engine::Time::SetTimeScale(1.f);
    Set(KeySave::MaxCubeBonus, 3);
    Set(KeySave::MaxBallNum, 1);
    Set(KeySave::CurrentLevel, 4);
    Set(KeySave::CurrentLevelUI, 4);
    Set(KeySave::Gold, 75);
    Prefs::Save();
    // The listeners belong to the fixture and not to a scene, so they are registered once per test
    // and keep recording while a looping test destroys and rebuilds its screen. Such a test clears
    // posted_ when it wants counts for one case.
    for (EventID id : {EventID::AddCube, EventID::ShootBall}) {
      EventDispatcherExtension::RegisterListener(
          nullptr, id, [this, id](engine::Component*, const std::any&) { posted_.push_back(id); });
    }
  }
  // Time scale, ad provider and content root are static settings that outlive the fixture, so they
  // are put back here. Otherwise a test that ends frozen or with a scripted video would pass that
  // state on to the next one.
  ~UIGamePlayTest() override {
    engine::Time::SetTimeScale(1.f);
    AdsManager::SetProvider(nullptr);
    engine::Resources::SetContentRoot(STACKRUNNER_CONTENT_DIR);
  }

  // The controller (not started: no map until a frame runs).
  GamePlayController& MakeController() {
    // The fields are filled in before any frame runs, so the controller starts with them.
    // canAddCube has to be true here, since the add-cube and shoot buttons spend nothing while it
    // is false.
    controller_ = GameObject::Create("GamePlayController")->AddComponent<GamePlayController>();
    controller_->maxLevelNumber = 1;
    controller_->loadLevel = 1;
    controller_->canAddCube = true;
    return *controller_;
  }

  // The screen; its creation hook runs with every field set.
  UIGamePlay& MakeScreen() {
    // The screen component is built detached, its fields are wired to the widgets, and it joins
    // the canvas as the last step. Attaching it earlier would run the creation hook, which draws
    // the counters, over fields that are still empty.
    canvas_ = Widget("Canvas", nullptr);
    canvas_->AddComponent<engine::Canvas>();
    Transform* root = canvas_->GetTransform();
    auto screen = std::make_unique<UIGamePlay>();
    UIGamePlay& s = *screen;
    GameObject* play = Widget("UIPlay", root);
    // The layout starts on the home side; the creation test relies on this to show that the screen
    // does not switch layouts by itself.
    play->SetActive(false);
    GameObject* home = Widget("UIBeforePlay", root);
    Transform* p = play->GetTransform();
    Transform* h = home->GetTransform();
    s.UIPlay = play;
    s.UIBeforePlay = home;
    s.btnAddCube = Add<engine::Button>("BtnAddCube", p);
    // The two buttons stand at different points, which lets the tutorial test tell which of them
    // the sprite mask has moved to.
    s.btnAddCube->GetTransform()->SetPosition({320.f, -700.f, 0.f});
    s.btnShootBall = Add<engine::Button>("BtnShootBall", p);
    s.btnShootBall->GetTransform()->SetPosition({420.f, -500.f, 0.f});
    s.btnPause = Add<engine::Button>("BtnPause", p);
    s.txtCubeNum = Add<engine::Text>("TxtCubeNum", p);
    s.txtCubeNum1 = Add<engine::Text>("TxtCubeNum1", h);
    s.txtCubeNum2 = Add<engine::Text>("TxtCubeNum2", h);
    s.txtBallNum = Add<engine::Text>("TxtBallNum", p);
    s.txtBallNum1 = Add<engine::Text>("TxtBallNum1", h);
    s.txtLevel = Add<engine::Text>("TxtLevel", h);
    s.txtCoins = Add<engine::Text>("TxtCoins", root);
    s.ImgBgCoin = Widget("ImgBgCoin", root);
    s.imgVideoBall = Widget("ImgVideoBall", p);
    for (int i = 0; i < UIGamePlay::kCubeIconCount; ++i)
      s.cubeUIs.push_back(Widget("Cube" + std::to_string(i), p));
    GameObject* road = Widget("RoadBar", p);
    s.imgFillRoad = Add<engine::Image>("Fill", road->GetTransform());
    // Four flags are more than the single checkpoint of Map1 and fewer than the six a road bar
    // test feeds in, so both a surplus and a shortage of flags can be tried.
    for (int i = 0; i < 4; ++i) {
      auto* flag = Add<ImageCheckPoint>("Flag" + std::to_string(i), road->GetTransform());
      flag->GetTransform()->SetLocalPosition({0.f, 30.f, 0.f});
      flag->ImgRedFlag = Widget("Red", flag->GetTransform());
      s.CheckPointFlag.push_back(flag);
    }
    s.ImgTriangle = Add<engine::RectTransform>("Triangle", road->GetTransform());
    // The height of -40 is a marker value: the road bar tests expect x to run from -350 to 350
    // while y still reads -40.
    s.ImgTriangle->SetAnchoredPosition({0.f, -40.f});
    s.BtnSetting = Add<engine::Button>("BtnSetting", h);
    s.BtnChooseCube = Add<engine::Button>("BtnChooseCube", h);
    s.BtnIncreaseCube = Add<engine::Button>("BtnIncreaseCube", h);
    s.BtnIncreaseBall = Add<engine::Button>("BtnIncreaseBall", h);
    // The tutorial covers hang from the canvas root and not from a layout, so switching between
    // UIPlay and UIBeforePlay leaves their own state alone.
    s.TutGameObject = Widget("TutAddCube", root);
    s.tutShootBall = Widget("TutShootBall", root);
    s.TutMask = Widget("TutMask", root);
    s._SpriteMask = Widget("SpriteMask", s.TutMask->GetTransform());
    for (auto* cover : {s.TutGameObject.Get(), s.tutShootBall.Get(), s.TutMask.Get()})
      cover->SetActive(false);
    s.ImageWait = Widget("ImageWait", root);
    s.ImageWait->SetActive(false);

    GameObject* noti = Widget("NotiRW", root);
    toast_ = noti->AddComponent<NotiRW>();
    toast_->txtContent = Add<engine::Text>("Content", noti->GetTransform());
    // The toast object stays active so that it can start, and just its text is hidden. Tests
    // therefore recognise a shown toast by the active flag of the text object.
    toast_->txtContent->GetGameObject()->SetActive(false);

    screen_ = &s;
    // Moving the unique_ptr hands over ownership but leaves the object at its address, so the
    // reference s and the pointer screen_ remain usable afterwards.
    canvas_->AttachComponent(std::move(screen));
    return s;
  }

  // Controller, screen and one frame: the map is loaded, the toast has started.
  UIGamePlay& Scene() {
    // After this single frame the map exists, but its information is posted 0.1 s later. Tests
    // that need the path length or checkpoints from the map must wait, while others set
    // totalLenght by hand.
    MakeController();
    MakeScreen();
    engine_.Step(kFrame);
    return *screen_;
  }

  // An AdsManager over the scripted service with `outcome`, started.
  void MakeAds(Outcome outcome) {
    // The provider is installed before the AdsManager exists, and the step afterwards lets the
    // manager start. Call this after Scene() and before the click that should play a video.
    AdsManager::SetProvider(std::make_shared<ScriptedRewardedVideo>(outcome, 1));
    GameObject::Create("Services")->AddComponent<AdsManager>();
    engine_.Step(kFrame);
  }

  // The small tolerance absorbs the rounding error of adding 0.02 repeatedly. For 0.1 s the sum
  // may end just below 0.1 after five steps, and without the margin a sixth frame would run and
  // blur the timing checks.
  void Seconds(float seconds) {
    for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) engine_.Step(kFrame);
  }
  static std::string Str(const engine::Ref<engine::Text>& text) { return text->text; }
  // Reads the object's own flag and ignores its parents. A button can therefore count as shown
  // while the layout that holds it is hidden, which the ChangeUI test depends on.
  static bool Shown(const GameObject* object) { return object->ActiveSelf(); }
  template <class C>
  static bool Shown(const engine::Ref<C>& c) {
    return c->GetGameObject()->ActiveSelf();
  }
  static bool Shown(const engine::Ref<GameObject>& o) { return o->ActiveSelf(); }
  // Gives a count without saying which icons are lit; the refresh test checks separately that the
  // lit ones come first.
  int IconsShown() const {
    int n = 0;
    for (const auto& icon : screen_->cubeUIs) n += icon->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Lists direct children in sibling order, so back() is the dialog opened last. Widgets nested
  // inside a layout do not appear.
  std::vector<std::string> Children() const {
    std::vector<std::string> names;
    for (Transform* child : canvas_->GetTransform()->Children())
      names.push_back(child->GetGameObject()->Name());
    return names;
  }
  int CountChildren(const std::string& name) const {
    int n = 0;
    for (const std::string& child : Children()) n += child == name ? 1 : 0;
    return n;
  }
  int Posted(EventID id) const {
    int n = 0;
    for (EventID e : posted_) n += e == id ? 1 : 0;
    return n;
  }
  // The value last committed to the disk (the save after a write).
  int Saved(const std::string& key) {
    // Reopening the store first makes this a check of committed data and not of values held in
    // memory. The fallback of -1 keeps a missing key apart from a saved 0.
    saves_.Reopen();
    return Prefs::GetInt(key, -1);
  }
  float FlagX(int i) const {
    return screen_->CheckPointFlag[static_cast<size_t>(i)]
        ->GetGameObject()
        ->GetComponent<engine::RectTransform>()
        ->AnchoredPosition()
        .x;
  }
  bool FlagShown(int i) const {
    return screen_->CheckPointFlag[static_cast<size_t>(i)]->GetGameObject()->ActiveSelf();
  }
  bool FlagRed(int i) const {
    return screen_->CheckPointFlag[static_cast<size_t>(i)]->ImgRedFlag->ActiveSelf();
  }

  // Declared ahead of engine_, so the store is ready before the engine is constructed and is still
  // there while the engine is torn down.
  game_test::TestSaves saves_;
  engine::Engine engine_;
  // These raw pointers do not own their objects. After a test destroys a scene they dangle until
  // the next Scene() call assigns them again.
  GamePlayController* controller_ = nullptr;
  UIGamePlay* screen_ = nullptr;
  NotiRW* toast_ = nullptr;
  GameObject* canvas_ = nullptr;
  std::vector<EventID> posted_;
};

// ---------------------------------------------------------------------------------------
// Creation and the full refresh

TEST_F(UIGamePlayTest, CreationRefillsTheAllowancesAndDrawsEveryCounter) {
  // Both allowances start at 0 while the constructor left the maxima at 3 and 1, so the expected 3
  // and 1 can come from nothing but the refill during creation.
  Set(KeySave::CubeBonus, 0);
  Set(KeySave::BallNum, 0);
  UIGamePlay& ui = Scene();
  EXPECT_EQ(Saved(KeySave::CubeBonus), 3);
  EXPECT_EQ(Saved(KeySave::BallNum), 1);
  EXPECT_EQ(Str(ui.txtCubeNum), "3");
  EXPECT_EQ(Str(ui.txtCubeNum1), "3");
  EXPECT_EQ(Str(ui.txtCubeNum2), "3");
  EXPECT_EQ(Str(ui.txtBallNum), "1");
  EXPECT_EQ(Str(ui.txtBallNum1), "1");
  EXPECT_EQ(Str(ui.txtLevel), "4");
  EXPECT_EQ(Str(ui.txtCoins), "75");
  EXPECT_EQ(IconsShown(), 3);
  // The scene's own layout choice stands.
  EXPECT_TRUE(Shown(ui.UIBeforePlay));
  EXPECT_FALSE(Shown(ui.UIPlay));
}

// Each row is written after creation and drawn by a direct SetUIStt() call. In the first row 12
// cubes light 10 icons while the labels still read 12, the maximum of 9 is below the cap of 10 and
// leaves the upgrade button usable, and 0 balls replaces the ball count with the video sign.
// Negative counts light no icon but are printed as they are.
TEST_F(UIGamePlayTest, FullRefreshDrawsIconsUpgradeButtonAndBallSign) {
  struct Case {
    int cubeBonus, maxCubeBonus, ballNum;
    int icons;
    bool upgradeInteractable, videoSign;
  };
  const Case cases[] = {
      {12, 9, 0, 10, true, true},   // more than ten cubes: all ten icons
      {0, 10, 1, 0, false, false},  // none left: no icon; at the cap: no upgrade
      {3, 3, 2, 3, true, false},
      {-1, 11, -2, 0, false, true},
  };
  UIGamePlay& ui = Scene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cubeBonus);
    Set(KeySave::CubeBonus, c.cubeBonus);
    Set(KeySave::MaxCubeBonus, c.maxCubeBonus);
    Set(KeySave::BallNum, c.ballNum);
    ui.SetUIStt();
    EXPECT_EQ(IconsShown(), c.icons);
    // Together with the count above, this proves that the lit icons are the first ones in the
    // list, with no gaps.
    for (int i = 0; i < c.icons; ++i) EXPECT_TRUE(ui.cubeUIs[static_cast<size_t>(i)]->ActiveSelf());
    EXPECT_EQ(Str(ui.txtCubeNum), std::to_string(c.cubeBonus));
    EXPECT_EQ(Str(ui.txtCubeNum1), std::to_string(c.cubeBonus));
    EXPECT_EQ(Str(ui.txtCubeNum2), std::to_string(c.maxCubeBonus));
    EXPECT_EQ(ui.BtnIncreaseCube->interactable, c.upgradeInteractable);
    EXPECT_EQ(Shown(ui.imgVideoBall), c.videoSign);
    EXPECT_EQ(Shown(ui.txtBallNum), !c.videoSign);
    // The text is refreshed even when the video sign hides it, so it is right as soon as it comes
    // back.
    EXPECT_EQ(Str(ui.txtBallNum), std::to_string(c.ballNum));
  }
}

TEST_F(UIGamePlayTest, CheckPointAndUpdateUIGamePlayEventsRefreshEverything) {
  UIGamePlay& ui = Scene();
  for (EventID id : {EventID::CheckPoint, EventID::UpdateUIGamePlay}) {
    SCOPED_TRACE(ToString(id));
    Set(KeySave::CubeBonus, 7);
    // Adding the event's number gives each pass its own gold value, so a text left over from the
    // previous event cannot satisfy the check.
    Set(KeySave::Gold, 120 + static_cast<int>(id));
    EventDispatcherExtension::PostEvent(nullptr, id);
    EXPECT_EQ(Str(ui.txtCubeNum), "7");
    EXPECT_EQ(Str(ui.txtCoins), std::to_string(120 + static_cast<int>(id)));
    EXPECT_EQ(IconsShown(), 7);
    // Dropping to one cube and redrawing means the second event must light seven icons again by
    // itself.
    Set(KeySave::CubeBonus, 1);
    ui.SetUIStt();
  }
}

// The add-cube button follows CurrentLevel and IsTutAddCube, while the shoot button follows
// CurrentLevelUI and IsTutShootBall. The last row separates them: level 1 hides the first button,
// and a displayed level of 7 shows the second.
TEST_F(UIGamePlayTest, InRunButtonsFollowTheTwoTutorialRules) {
  struct Case {
    int level, levelUI, tutAddCube, tutShootBall;
    bool addCube, shootBall;
  };
  const Case cases[] = {
      {1, 1, 0, 0, false, false},  // first level: both taught later
      {1, 1, 1, 0, true, false},   // add-cube tutorial done
      {2, 2, 0, 0, true, false},   // the shoot button stays hidden on the first two levels
      {3, 3, 0, 0, true, true},   {2, 2, 0, 1, true, true},  // shoot tutorial done
      {1, 7, 0, 0, false, true},                             // the two rules read different keys
  };
  UIGamePlay& ui = Scene();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.level << "/" << c.levelUI << " tut " << c.tutAddCube << c.tutShootBall);
    Set(KeySave::CurrentLevel, c.level);
    Set(KeySave::CurrentLevelUI, c.levelUI);
    Set(KeySave::IsTutAddCube, c.tutAddCube);
    Set(KeySave::IsTutShootBall, c.tutShootBall);
    ui.CheckTut();
    EXPECT_EQ(Shown(ui.btnAddCube), c.addCube);
    EXPECT_EQ(Shown(ui.btnShootBall), c.shootBall);
  }
}

TEST_F(UIGamePlayTest, ChangeUIEventSwitchesLayoutsAndChecksTheTutorialButtons) {
  UIGamePlay& ui = Scene();
  Set(KeySave::CurrentLevel, 1);
  Set(KeySave::IsTutAddCube, 0);
  EventDispatcherExtension::PostEvent(nullptr, EventID::ChangeUI, true);
  EXPECT_TRUE(Shown(ui.UIPlay));
  EXPECT_FALSE(Shown(ui.UIBeforePlay));
  EXPECT_FALSE(Shown(ui.btnAddCube));
  Set(KeySave::IsTutAddCube, 1);
  // The tutorial rule is applied on the way home as well: the button's own flag turns on although
  // UIPlay, its parent, has just been hidden.
  EventDispatcherExtension::PostEvent(nullptr, EventID::ChangeUI, false);
  EXPECT_FALSE(Shown(ui.UIPlay));
  EXPECT_TRUE(Shown(ui.UIBeforePlay));
  EXPECT_TRUE(Shown(ui.btnAddCube));
}

TEST_F(UIGamePlayTest, ChangeUIWithoutABooleanIsLoggedAndDropsThatListener) {
  UIGamePlay& ui = Scene();
  {
    engine::LogCapture log;
    // The event carries an empty payload where the listener expects a bool. The dispatcher logs
    // the failure and removes the listener, which is why the well-formed event below no longer
    // opens the run layout.
    EventDispatcherExtension::PostEvent(nullptr, EventID::ChangeUI);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Remove listener at ChangeUI"), 1);
  }
  EventDispatcherExtension::PostEvent(nullptr, EventID::ChangeUI, true);
  EXPECT_FALSE(Shown(ui.UIPlay));
}

TEST_F(UIGamePlayTest, CoinCounterRedrawsAndPulsesInRealTime) {
  UIGamePlay& ui = Scene();
  Seconds(0.2f);  // the pulse of the creation is over
  Set(KeySave::Gold, 90);
  // Game time is frozen before the event, so the growing and shrinking that follows can be driven
  // by real time alone.
  engine::Time::SetTimeScale(0.f);
  EventDispatcherExtension::PostEvent(nullptr, EventID::UpdateCoin);
  EXPECT_EQ(Str(ui.txtCoins), "90");
  engine_.Step(kFrame);
  Seconds(0.06f);
  const float mid = ui.ImgBgCoin->GetTransform()->LocalScale().x;
  EXPECT_GT(mid, 1.05f);
  EXPECT_LE(mid, 1.2f);
  // This brings the total to 0.18 s after the event, by which time the scale must be exactly back
  // at 1.
  Seconds(0.1f);
  EXPECT_EQ(ui.ImgBgCoin->GetTransform()->LocalScale(), glm::vec3(1.f));
}

// ---------------------------------------------------------------------------------------
// Road bar

TEST_F(UIGamePlayTest, RoadBarBeforeTheFirstMapInformationIsEmpty) {
  MakeController();
  UIGamePlay& ui = MakeScreen();  // no frame yet: no map, no information
  // With a path length of 0 there is no ratio to compute. The expected values are an empty fill
  // and the marker at the left end, and the comparisons would fail on a NaN.
  EXPECT_EQ(ui.totalLenght, 0.f);
  EXPECT_EQ(ui.imgFillRoad->fillAmount, 0.f);
  EXPECT_EQ(ui.ImgTriangle->AnchoredPosition(), glm::vec2(-350.f, -40.f));
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(FlagShown(i));
    EXPECT_FALSE(FlagRed(i));
  }
}

TEST_F(UIGamePlayTest, RoadBarPlacesFillAndMarkerAlongThePath) {
  struct Case {
    float distance, fill, x;
  };
  // The fill is distance over length, and the marker maps that ratio onto 700 units starting at
  // -350. A distance of 100 on a path of 200 gives 0.5 and x = 0. At 250 the raw fill stays 1.25,
  // while the clamped fill stops at 1 and the marker at 350.
  const Case cases[] = {{0.f, 0.f, -350.f}, {100.f, 0.5f, 0.f}, {250.f, 1.25f, 350.f}};
  UIGamePlay& ui = Scene();
  ui.totalLenght = 200.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ui.currentLenght = c.distance;
    ui.SetUIProcess();
    EXPECT_FLOAT_EQ(ui.imgFillRoad->fillAmount, c.fill);
    EXPECT_EQ(ui.imgFillRoad->ClampedFillAmount(), std::min(c.fill, 1.f));
    EXPECT_FLOAT_EQ(ui.ImgTriangle->AnchoredPosition().x, c.x);
    EXPECT_EQ(ui.ImgTriangle->AnchoredPosition().y, -40.f);  // never moved vertically
  }
}

TEST_F(UIGamePlayTest, MapInformationPlacesTheFlagsWhichTurnRedWithinReach) {
  UIGamePlay& ui = Scene();
  Seconds(0.12f);  // the controller posts the map's information 0.1 s after loading it
  ASSERT_EQ(ui.totalLenght, 200.f);
  ASSERT_EQ(ui.checkPointLenght, std::vector<float>{50.f});
  EXPECT_TRUE(FlagShown(0));
  // The checkpoint at 50 of 200 is a quarter of the way along, so x = -350 + 700 * 0.25 = -175.
  EXPECT_FLOAT_EQ(FlagX(0), -175.f);
  EXPECT_FALSE(FlagShown(1));
  struct Case {
    float runner;
    bool red;
  };
  // A flag turns red from 1.5 units before its checkpoint: 48.4 is still short of 48.5. The final
  // row goes back to 0 and shows that red is worked out afresh on each layout and does not stick.
  for (const Case& c :
       {Case{48.4f, false}, Case{48.5f, true}, Case{60.f, true}, Case{0.f, false}}) {
    SCOPED_TRACE(c.runner);
    controller_->currentLenght = c.runner;
    EventDispatcherExtension::PostEvent(nullptr, EventID::CheckPoint);
    EXPECT_EQ(FlagRed(0), c.red);
    EXPECT_EQ(ui.currentLenght, c.runner);  // copied from the controller by the flag layout
  }
}

TEST_F(UIGamePlayTest, FlagsOfAShorterMapKeepTheRestAndEmptyMapsHideAll) {
  UIGamePlay& ui = Scene();
  ui.totalLenght = 100.f;
  // Set on the controller because the flag layout copies the distance from there, overwriting
  // whatever the screen held.
  controller_->currentLenght = 30.f;
  ui.checkPointLenght = {10.f, 20.f, 90.f};
  ui.SetUIStt();
  EXPECT_TRUE(FlagRed(0) && FlagRed(1) && !FlagRed(2));
  // Just the first two flags are laid out again: 80 of 100 lands at -350 + 560 = 210. The third
  // keeps its place from 90 of 100, at 280, because a shorter list does not touch the flags beyond
  // its end.
  ui.checkPointLenght = {60.f, 80.f};  // the next map has two
  ui.SetUIStt();
  EXPECT_FALSE(FlagRed(0));
  EXPECT_FLOAT_EQ(FlagX(1), 210.f);
  EXPECT_TRUE(FlagShown(2));  // left as it was
  EXPECT_FLOAT_EQ(FlagX(2), 280.f);
  EXPECT_FALSE(FlagShown(3));

  // Six checkpoints meet four flags, so the layout has to stop at the flag count. With the runner
  // at 30, the flags for 10, 20 and 30 are red and the one for 40 is not.
  ui.checkPointLenght = {10.f, 20.f, 30.f, 40.f, 50.f, 60.f};  // more than the bar's flags
  ui.SetUIStt();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(FlagShown(i) && FlagRed(i) == (i < 3));

  // An empty list is a case of its own: unlike a shorter list, it hides every flag and clears the
  // red marks.
  ui.checkPointLenght.clear();
  ui.SetUIStt();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(FlagShown(i) || FlagRed(i));
}

TEST_F(UIGamePlayTest, PerFrameProgressTrailsTheControllerByOneFrameAndOnlyWhileRunning) {
  UIGamePlay& ui = Scene();
  ui.totalLenght = 200.f;
  ui.currentLenght = 20.f;
  controller_->currentLenght = 0.f;
  engine_.Step(kFrame);
  EXPECT_EQ(ui.imgFillRoad->fillAmount, 0.f);  // distance 0: not redrawn per frame
  EXPECT_EQ(ui.currentLenght, 20.f);
  // In one frame the screen first draws the distance it already holds, 20 / 200 = 0.1, and then
  // copies 40 from the controller. The following frame draws 40 / 200 = 0.2.
  controller_->currentLenght = 40.f;
  engine_.Step(kFrame);
  EXPECT_FLOAT_EQ(ui.imgFillRoad->fillAmount, 0.1f);  // the distance it held
  EXPECT_EQ(ui.currentLenght, 40.f);
  engine_.Step(kFrame);
  EXPECT_FLOAT_EQ(ui.imgFillRoad->fillAmount, 0.2f);
}

// ---------------------------------------------------------------------------------------
// Run transitions and dialogs

TEST_F(UIGamePlayTest, BackHomeFromThePausePanelRebuildsInRealTimeWhilePaused) {
  UIGamePlay& ui = Scene();
  ui.ChangeUI(true);
  ui.btnPause->Click();
  ASSERT_EQ(Children().back(), "PanelPause");
  GameObject* pause = canvas_->GetTransform()->Children().back()->GetGameObject();
  EXPECT_EQ(pause->GetTransform()->LocalPosition(), glm::vec3(0.f, 12.f, 0.f));
  engine::Time::SetTimeScale(0.f);  // what the pause panel does
  Seconds(0.2f);
  const engine::Ref<MapManager> oldMap = controller_->currentMapManager;
  ASSERT_TRUE(oldMap.IsLive());
  // The label is drawn with 1 before the event, so the later checks can tell the moment of the
  // refill, which is saved at once, from the delayed redraw.
  Set(KeySave::CubeBonus, 1);
  ui.SetUIStt();
  controller_->currentLenght = 35.f;

  // The pause panel's home button: BackHome, then the panel closes itself.
  EventDispatcherExtension::PostEvent(nullptr, EventID::BackHome);
  engine::Object::Destroy(pause);
  EXPECT_TRUE(Shown(ui.ImageWait));
  EXPECT_EQ(controller_->currentLenght, 0.f);
  EXPECT_EQ(Saved(KeySave::CubeBonus), 3);
  // The old map is gone after one frame, whereas the new map and the home layout are checked after
  // a further 0.1 s.
  engine_.Step(kFrame);
  EXPECT_FALSE(oldMap.IsLive());

  Seconds(0.1f);
  EXPECT_TRUE(controller_->currentMapManager.IsLive());
  EXPECT_FALSE(Shown(ui.ImageWait));
  EXPECT_TRUE(Shown(ui.UIBeforePlay));
  EXPECT_FALSE(Shown(ui.UIPlay));
  EXPECT_EQ(CountChildren("PanelPause"), 0);
  EXPECT_EQ(Str(ui.txtCubeNum), "1");  // the refresh comes 0.15 s after the reload
  Seconds(0.16f);
  EXPECT_EQ(Str(ui.txtCubeNum), "3");
  EXPECT_EQ(ui.totalLenght, 200.f);
  EXPECT_EQ(engine::Time::TimeScale(), 0.f);  // the screen leaves the pause to the panel
}

// RePlay restores both allowances from the maxima of 5 and 2 and resets the distance. Revival
// keeps the 2 cubes, 0 balls and distance of 35. Both make adding cubes possible again, so
// canAddCube is set to false beforehand to make that change visible.
TEST_F(UIGamePlayTest, RePlayRefillsTheAllowancesAndReVivalKeepsThem) {
  struct Case {
    EventID event;
    int cubeBonus;
    float distanceAfter;
  };
  for (const Case& c : {Case{EventID::RePlay, 5, 0.f}, Case{EventID::Revival, 2, 35.f}}) {
    SCOPED_TRACE(ToString(c.event));
    Set(KeySave::MaxCubeBonus, 5);
    Set(KeySave::MaxBallNum, 2);
    UIGamePlay& ui = Scene();
    Seconds(0.2f);
    ui.ChangeUI(true);
    Set(KeySave::CubeBonus, 2);
    Set(KeySave::BallNum, 0);
    controller_->currentLenght = 35.f;
    controller_->canAddCube = false;
    EventDispatcherExtension::PostEvent(nullptr, c.event);
    EXPECT_TRUE(Shown(ui.ImageWait));
    EXPECT_EQ(Saved(KeySave::CubeBonus), c.cubeBonus);
    EXPECT_EQ(Saved(KeySave::BallNum), c.event == EventID::RePlay ? 2 : 0);
    EXPECT_EQ(controller_->currentLenght, c.distanceAfter);
    EXPECT_TRUE(controller_->canAddCube);
    Seconds(0.3f);
    EXPECT_TRUE(controller_->currentMapManager.IsLive());
    EXPECT_FALSE(Shown(ui.ImageWait));
    EXPECT_TRUE(Shown(ui.UIPlay));  // the run layout stays
    EXPECT_EQ(Str(ui.txtCubeNum), std::to_string(c.cubeBonus));
    // A fresh scene for the next case.
    engine::Object::Destroy(canvas_);
    // The controller goes along with the canvas because the next Scene() creates its own pair.
    engine::Object::Destroy(controller_->GetGameObject());
    engine_.Step(kFrame);
  }
}

TEST_F(UIGamePlayTest, OneWinPanelAfterSeveralRebuilds) {
  Scene();
  Seconds(0.2f);
  // Each transition rebuilds the map. If a rebuild registered the screen's listeners again, the
  // single Win event below would open several panels.
  for (EventID id : {EventID::BackHome, EventID::RePlay, EventID::Revival, EventID::BackHome}) {
    EventDispatcherExtension::PostEvent(nullptr, id);
    Seconds(0.3f);
  }
  EventDispatcherExtension::PostEvent(nullptr, EventID::Win);
  EXPECT_EQ(CountChildren("PanelWin"), 1);
  EXPECT_EQ(Children().back(), "PanelWin");
}

TEST_F(UIGamePlayTest, TransitionsWithoutAControllerDoNothing) {
  UIGamePlay& ui = MakeScreen();
  engine_.Step(kFrame);
  // Written after creation has refilled the allowance, so a value that is still 1 at the end shows
  // that the transitions stopped before their own refill.
  Set(KeySave::CubeBonus, 1);
  for (EventID id : {EventID::BackHome, EventID::RePlay, EventID::Revival}) {
    EventDispatcherExtension::PostEvent(nullptr, id);
    EXPECT_FALSE(Shown(ui.ImageWait));
  }
  EXPECT_EQ(Prefs::GetInt(KeySave::CubeBonus), 1);
}

TEST_F(UIGamePlayTest, EachDialogOpensFromItsTemplateAsTheLastChild) {
  struct Case {
    const char* name;
    std::function<void(UIGamePlay&)> open;
  };
  const Case cases[] = {
      {"PanelLose",
       [](UIGamePlay&) { EventDispatcherExtension::PostEvent(nullptr, EventID::Lose); }},
      {"PanelWin", [](UIGamePlay&) { EventDispatcherExtension::PostEvent(nullptr, EventID::Win); }},
      {"PanelReturnCheckPoint",
       [](UIGamePlay&) { EventDispatcherExtension::PostEvent(nullptr, EventID::ShowRevival); }},
      {"PanelRate",
       [](UIGamePlay&) { EventDispatcherExtension::PostEvent(nullptr, EventID::ShowRate); }},
      {"PanelPause",
       [](UIGamePlay& ui) {
         ui.ChangeUI(true);  // the pause button is in the run layout
         ui.btnPause->Click();
       }},
      {"PanelSetting",
       [](UIGamePlay& ui) {
         ui.ChangeUI(false);
         ui.BtnSetting->Click();
       }},
      {"PanelSkin", [](UIGamePlay& ui) { ui.BtnChooseCube->Click(); }},
  };
  UIGamePlay& ui = Scene();
  // The dialogs are left open and pile up on the canvas. Counting by name keeps the cases
  // independent of each other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(ui);
    EXPECT_EQ(Children().back(), c.name);
    c.open(ui);  // no check for an open one: another instance
    EXPECT_EQ(CountChildren(c.name), 2);
  }
}

TEST_F(UIGamePlayTest, ShowRevivalMarksTheOfferAndClearsTheCheckpointLoad) {
  Scene();
  // Both flags start at the opposite of the expected result, so the event has to change each of
  // them.
  controller_->isShowRevival = false;
  controller_->loadFromCheckPoint = true;
  EventDispatcherExtension::PostEvent(nullptr, EventID::ShowRevival);
  EXPECT_TRUE(controller_->isShowRevival);
  EXPECT_FALSE(controller_->loadFromCheckPoint);
}

// ---------------------------------------------------------------------------------------
// In-run buttons and upgrades

TEST_F(UIGamePlayTest, AddCubeSpendsOneOnlyWhileTheRunAllowsIt) {
  struct Case {
    const char* name;
    int cubeBonus;
    bool finished, canAdd;
    int after;
  };
  const Case cases[] = {
      {"allowed", 2, false, true, 1},
      {"none left", 0, false, true, 0},
      {"finished", 2, true, true, 2},
      {"against a wall", 2, false, false, 2},
  };
  UIGamePlay& ui = Scene();
  ui.ChangeUI(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    posted_.clear();
    Set(KeySave::CubeBonus, c.cubeBonus);
    controller_->isFinished = c.finished;
    controller_->canAddCube = c.canAdd;
    ui.btnAddCube->Click();
    EXPECT_EQ(Saved(KeySave::CubeBonus), c.after);
    // The difference doubles as the expected number of events: 2 - 1 = 1 when a cube is spent, and
    // 0 in the refused cases.
    EXPECT_EQ(Posted(EventID::AddCube), c.cubeBonus - c.after);
    // Set() writes the save without redrawing, so after a refused click the label may still show
    // an earlier case's number. It is compared just where a cube was spent.
    if (c.after != c.cubeBonus) {
      EXPECT_EQ(Str(ui.txtCubeNum), std::to_string(c.after));
    }
  }
}

TEST_F(UIGamePlayTest, ShootBallWithoutBallsBuysOneByVideoAndFiresIt) {
  UIGamePlay& ui = Scene();
  ui.ChangeUI(true);
  MakeAds(Outcome::Grant);
  Set(KeySave::BallNum, 2);
  ui.btnShootBall->Click();
  EXPECT_EQ(Saved(KeySave::BallNum), 1);
  EXPECT_EQ(Posted(EventID::ShootBall), 1);

  // With no ball left, the click starts a video and fires nothing yet. The granted ball is saved
  // first, so the count reads 1, and the shot follows after a short delay and takes it back to 0.
  Set(KeySave::BallNum, 0);
  ui.btnShootBall->Click();
  EXPECT_EQ(Posted(EventID::ShootBall), 1);
  Seconds(0.04f);  // the video is watched
  EXPECT_EQ(Saved(KeySave::BallNum), 1);
  EXPECT_EQ(Posted(EventID::ShootBall), 1);
  Seconds(0.1f);
  EXPECT_EQ(Saved(KeySave::BallNum), 0);
  EXPECT_EQ(Posted(EventID::ShootBall), 2);
  EXPECT_TRUE(Shown(ui.imgVideoBall));

  // A video whose ball the run no longer allows keeps it.
  ui.btnShootBall->Click();
  Seconds(0.04f);
  // The run closes between the grant and the delayed shot. The shot checks the run again when it
  // is due, so the ball stays in the save and no event is posted.
  controller_->canAddCube = false;
  Seconds(0.12f);
  EXPECT_EQ(Saved(KeySave::BallNum), 1);
  EXPECT_EQ(Posted(EventID::ShootBall), 2);
}

TEST_F(UIGamePlayTest, UpgradesRaiseMaximumAndAllowanceByVideoUpToTheCubeCap) {
  // An empty toast marks a case without a reward and decides the expected allowance too. Cubes
  // stop at a maximum of 10, though a granted video there still refills the allowance and shows
  // the toast; balls go from 7 to 8 with no such stop.
  struct Case {
    const char* name;
    bool cube;
    int before;
    Outcome video;
    int after;
    const char* toast;
  };
  const Case cases[] = {
      {"cube 3", true, 3, Outcome::Grant, 4, "Upgrade Cube success!"},
      {"cube 9", true, 9, Outcome::Grant, 10, "Upgrade Cube success!"},
      {"cube at the cap", true, 10, Outcome::Grant, 10, "Upgrade Cube success!"},
      {"ball 7", false, 7, Outcome::Grant, 8, "Upgrade Ball success!"},
      {"cube, closed early", true, 3, Outcome::CloseEarly, 3, ""},
      {"ball, no video", false, 7, Outcome::Unavailable, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string max = c.cube ? KeySave::MaxCubeBonus : KeySave::MaxBallNum;
    const std::string left = c.cube ? KeySave::CubeBonus : KeySave::BallNum;
    // The maximum is written before the screen exists and the allowance after the scene is up.
    // Creation would otherwise refill the allowance to the maximum and hide the effect of the
    // video.
    Set(max, c.before);
    UIGamePlay& ui = Scene();
    MakeAds(c.video);
    Set(left, 0);
    if (c.cube)
      ui.IncreaseCubeClick();  // the button itself is dead at the cap; the rule is tested here
    else
      ui.BtnIncreaseBall->Click();
    Seconds(0.04f);
    const bool granted = *c.toast != '\0';
    EXPECT_EQ(Saved(max), c.after);
    EXPECT_EQ(Saved(left), granted ? c.after : 0);
    const engine::Text* toast = toast_->txtContent.Get();
    // A hidden toast is read as an empty string, which matches the cases where no reward was
    // given.
    EXPECT_EQ(toast->GetGameObject()->ActiveSelf() ? toast->text : "", c.toast);
    Seconds(0.1f);
    if (c.cube) {
      EXPECT_EQ(Str(ui.txtCubeNum2), std::to_string(c.after));
      EXPECT_EQ(ui.BtnIncreaseCube->interactable, c.after < 10);
    } else {
      EXPECT_EQ(Str(ui.txtBallNum1), std::to_string(c.after));
      EXPECT_TRUE(ui.BtnIncreaseBall->interactable);
    }
    engine::Object::Destroy(canvas_);
    engine::Object::Destroy(controller_->GetGameObject());
    // The ads object has to go as well, since the next case starts a manager with its own video
    // outcome.
    engine::Object::Destroy(engine::GameObject::Find("Services"));
    engine_.Step(kFrame);
  }
}

// No manager is created here, so the clicks find nobody to play a video. The maxima and the toast
// are checked after 0.2 s to catch a late reward too.
TEST_F(UIGamePlayTest, UpgradesWithoutAnAdsManagerDoNothing) {
  UIGamePlay& ui = Scene();
  ui.BtnIncreaseCube->Click();
  ui.BtnIncreaseBall->Click();
  Seconds(0.2f);
  EXPECT_EQ(Saved(KeySave::MaxCubeBonus), 3);
  EXPECT_EQ(Saved(KeySave::MaxBallNum), 1);
  EXPECT_FALSE(toast_->txtContent->GetGameObject()->ActiveSelf());
}

// ---------------------------------------------------------------------------------------
// Tutorials

struct TutorialCase {
  const char* name;
  EventID event;
  int level;
  // A pointer and not a copy: taking the address is valid even if the key string has not been
  // constructed yet when this table is initialised.
  const std::string* doneKey;
  bool addCube;  // the add-cube tutorial, else the shoot-ball one
};

// At these levels the button rules already show the button concerned: add cube from level 2 and
// shoot ball from level 3.
const TutorialCase kTutorials[] = {
    {"add cube", EventID::ShowTutAddcube, 2, &KeySave::IsTutAddCube, true},
    {"shoot ball", EventID::ShowTutShootBall, 3, &KeySave::IsTutShootBall, false},
};

TEST_F(UIGamePlayTest, TutorialFreezesAfterOneSecondAndItsButtonCompletesIt) {
  for (const TutorialCase& c : kTutorials) {
    SCOPED_TRACE(c.name);
    Set(KeySave::CurrentLevel, c.level);
    Set(KeySave::CurrentLevelUI, c.level);
    Set(*c.doneKey, 0);
    // For the shoot-ball case this marks the other tutorial as done, which leaves a single
    // tutorial open in each pass.
    Set(KeySave::IsTutAddCube, c.addCube ? 0 : 1);
    UIGamePlay& ui = Scene();
    ui.ChangeUI(true);
    engine::Ref<engine::Button> button = c.addCube ? ui.btnAddCube : ui.btnShootBall;
    engine::Ref<GameObject> overlay = c.addCube ? ui.TutGameObject : ui.tutShootBall;
    posted_.clear();

    EventDispatcherExtension::PostEvent(nullptr, c.event);
    EXPECT_TRUE(Shown(button));
    // 48 frames end just before the one-second mark and the three below end just after it, at 1.02
    // s. The pair of checks pins the freeze to that gap.
    Seconds(0.96f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(Shown(overlay));
    Seconds(0.06f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_TRUE(Shown(overlay));
    EXPECT_TRUE(Shown(ui.TutMask));
    EXPECT_EQ(ui._SpriteMask->GetTransform()->Position(), button->GetTransform()->Position());

    Seconds(0.5f);  // frozen: the game waits for the press
    EXPECT_TRUE(Shown(overlay));
    // One press has to undo the freeze, hide both covers, save the tutorial as done and still act
    // as an ordinary press, which posts one event.
    button->Click();
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(Shown(overlay));
    EXPECT_FALSE(Shown(ui.TutMask));
    EXPECT_EQ(Saved(*c.doneKey), 1);
    EXPECT_EQ(Posted(c.addCube ? EventID::AddCube : EventID::ShootBall), 1);
    EXPECT_EQ(toast_->txtContent->text, "GOOD JOB!");
    EXPECT_TRUE(toast_->txtContent->GetGameObject()->ActiveSelf());

    // Done: the event does nothing any more and the button works as usual.
    EventDispatcherExtension::PostEvent(nullptr, c.event);
    // Longer than the one-second wait, so a tutorial that had been started again would have frozen
    // the game by now.
    Seconds(1.1f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(Shown(overlay));

    engine::Object::Destroy(canvas_);
    engine::Object::Destroy(controller_->GetGameObject());
    engine_.Step(kFrame);
  }
}

TEST_F(UIGamePlayTest, TutorialButtonPressedDuringTheWaitDoesNotFreezeTheGame) {
  for (const TutorialCase& c : kTutorials) {
    SCOPED_TRACE(c.name);
    Set(KeySave::CurrentLevel, c.level);
    Set(KeySave::CurrentLevelUI, c.level);
    Set(*c.doneKey, 0);
    UIGamePlay& ui = Scene();
    ui.ChangeUI(true);
    engine::Ref<engine::Button> button = c.addCube ? ui.btnAddCube : ui.btnShootBall;
    EventDispatcherExtension::PostEvent(nullptr, c.event);
    Seconds(0.5f);
    button->Click();
    EXPECT_EQ(Saved(*c.doneKey), 1);
    // Together with the first half second this reaches 1.2 s, past the moment of the freeze. The
    // pending wait must therefore notice that the press has already completed the tutorial.
    Seconds(0.7f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(Shown(c.addCube ? ui.TutGameObject : ui.tutShootBall));
    EXPECT_FALSE(Shown(ui.TutMask));

    engine::Object::Destroy(canvas_);
    engine::Object::Destroy(controller_->GetGameObject());
    engine_.Step(kFrame);
  }
}

TEST_F(UIGamePlayTest, TutorialPressCompletesItEvenWhenTheRunSpendsNothing) {
  Set(KeySave::CurrentLevel, 2);
  Set(KeySave::IsTutAddCube, 0);
  UIGamePlay& ui = Scene();
  // Set after creation, which would have refilled it. The press then has nothing to spend and
  // posts no event, yet it still records the tutorial as done.
  Set(KeySave::CubeBonus, 0);
  ui.AddCube();
  EXPECT_EQ(Posted(EventID::AddCube), 0);
  EXPECT_EQ(Saved(KeySave::IsTutAddCube), 1);
  EXPECT_EQ(Saved(KeySave::CubeBonus), 0);
}

}  // namespace
}  // namespace stackrunner
