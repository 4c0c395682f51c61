/*
 * Sends pointer events through Input into small UI scenes and checks which object gets the press,
 * the release and the click. Positions are in canvas units around the centre, and scene.Screen
 * turns them into screen points. Input takes effect in a frame, so the tests step or tap before
 * they read a result. Clicks counts what a button fires, while PointerJournal keeps the raw
 * handler calls in their order.
 */
#include "engine/ui/PointerRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing_support::UiTestScene;

// Counts a button's clicks, presses and releases.
struct Clicks {
  int clicks = 0;
  int presses = 0;
  int releases = 0;
  // The listeners keep a pointer to this object, so it must stay at its address for as long as the
  // button can fire.
  void Watch(Button* b) {
    b->onClick.AddListener([this] { ++clicks; });
    b->onPress.AddListener([this] { ++presses; });
    b->onRelease.AddListener([this] { ++releases; });
  }
};

// A press-feedback component next to a button: writes every pointer call it gets.
class PointerJournal : public Component, public IPointerHandler {
 public:
  // The list belongs to the test and is held by reference, so it can still be read after the
  // component is destroyed.
  explicit PointerJournal(std::vector<std::string>& journal) : journal_(journal) {}
  void OnPointerDown(const PointerEventData&) override { journal_.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { journal_.push_back("up"); }
  void OnPointerClick(const PointerEventData&) override { journal_.push_back("click"); }

 private:
  std::vector<std::string>& journal_;
};

TEST(PointerRouter, TheLaterSiblingIsOnTop) {
  UiTestScene scene;
  Clicks a, b;
  Button* first = scene.MakeButton("First", {0, 0}, {200, 200});
  Button* second = scene.MakeButton("Second", {50, 0}, {200, 200});
  a.Watch(first);
  b.Watch(second);

  // First spans x -100 to 100 and Second -50 to 150, so both contain 0 and only the sibling order
  // decides.
  scene.Tap({0, 0});  // inside both
  EXPECT_EQ(a.clicks, 0);
  EXPECT_EQ(b.clicks, 1);

  second->GetTransform()->SetAsFirstSibling();
  scene.Tap({0, 0});
  EXPECT_EQ(a.clicks, 1) << "reordering siblings changes which is on top";
  EXPECT_EQ(b.clicks, 1);

  scene.Tap({140, 0});  // only the second reaches this far
  EXPECT_EQ(b.clicks, 2);
}

// A second root canvas with a cover over the screen centre.
void MakeOverlay(UiTestScene& scene, int sortingOrder) {
  // Created without a parent, so its canvas is a root of its own and competes with the scene's
  // canvas by sortingOrder, not by sibling order.
  GameObject* top = GameObject::Create("Overlay");
  top->AddComponent<RectTransform>();
  top->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  scene.MakeImage("Cover", {0, 0}, {400, 400}, top->GetTransform());
}

TEST(PointerRouter, WhatCatchesAPressAboveAButton) {
  struct Case {
    const char* name;
    // Adds the cover to the scene; the lambdas capture nothing, which lets them convert to a plain
    // function pointer.
    void (*cover)(UiTestScene&);
    int wantClicks;
  } cases[] = {
      {"nothing", [](UiTestScene&) {}, 1},
      {"a backdrop image blocks",
       [](UiTestScene& s) {
         s.MakeImage("Backdrop", {0, 0}, {1080, 1920});
       },
       0},
      {"an inactive backdrop does not",
       [](UiTestScene& s) {
         s.MakeImage("Backdrop", {0, 0}, {1080, 1920})->GetGameObject()->SetActive(false);
       },
       1},
      {"an image that is not a raycast target does not",
       [](UiTestScene& s) {
         s.MakeImage("Glow", {0, 0}, {1080, 1920})->raycastTarget = false;
       },
       1},
      {"a label does not",
       [](UiTestScene& s) {
         s.Widget("Label", nullptr, {0, 0}, {600, 600})->GetGameObject()->AddComponent<Text>();
       },
       1},
      {"a group that lets rays through does not",
       [](UiTestScene& s) {
         Image* img = s.MakeImage("Faded", {0, 0}, {1080, 1920});
         img->GetGameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       },
       1},
      {"a canvas of a higher sorting order blocks", [](UiTestScene& s) { MakeOverlay(s, 5); }, 0},
      {"a canvas of a lower sorting order does not, though enabled later",
       [](UiTestScene& s) { MakeOverlay(s, -1); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case keeps one cover from blocking the next case's tap.
    UiTestScene scene;
    Clicks count;
    count.Watch(scene.MakeButton("Button", {0, 0}, {300, 120}));
    // The cover comes after the button, so within the same canvas it is the later sibling and lies
    // on top. What differs between the cases is whether it catches the tap.
    c.cover(scene);
    scene.Tap({0, 0});
    EXPECT_EQ(count.clicks, c.wantClicks);
  }
}

TEST(PointerRouter, AnIconInsideAButtonPressesTheButton) {
  UiTestScene scene;
  Clicks count;
  Button* button = scene.MakeButton("AddCube", {0, 0}, {300, 300});
  count.Watch(button);
  // The icon is an image above the button and covers the tapped point, so the click has to reach
  // the button through its child.
  scene.MakeImage("Icon", {0, 0}, {100, 100}, button->GetTransform());
  scene.Tap({0, 0});
  EXPECT_EQ(count.clicks, 1);
}

TEST(PointerRouter, ANonInteractableButtonFiresNothingButStillCatchesThePress) {
  UiTestScene scene;
  Clicks below, above;
  below.Watch(scene.MakeButton("Below", {0, 0}, {300, 300}));
  Button* top = scene.MakeButton("Upgrade", {0, 0}, {300, 300});
  above.Watch(top);
  top->interactable = false;

  scene.Tap({0, 0});
  // The counters only go up, so a sum of zero means that each of them is zero.
  EXPECT_EQ(above.clicks + above.presses + above.releases, 0);
  EXPECT_EQ(below.clicks, 0) << "the disabled button still covers the one below";

  // A group that forbids interaction does the same to every button in it.
  top->interactable = true;
  top->GetGameObject()->AddComponent<CanvasGroup>()->interactable = false;
  // The button's own flag is true again, so what holds the click back now is the group.
  scene.Tap({0, 0});
  EXPECT_EQ(above.clicks, 0);
  EXPECT_FALSE(top->IsInteractable());
}

TEST(PointerRouter, AClickNeedsPressAndReleaseOnTheSameButton) {
  UiTestScene scene;
  Clicks a, b;
  // A spans x -300 to -100 and B 100 to 300, both y -100 to 100. The point (0, 300) used below is
  // therefore on neither, and (-190, 10) is back on A.
  a.Watch(scene.MakeButton("A", {-200, 0}, {200, 200}));
  b.Watch(scene.MakeButton("B", {200, 0}, {200, 200}));

  // Pressed on A, released on B: nobody clicks; A still hears its release.
  Input::PointerDown(0, scene.Screen({-200, 0}));
  // A frame between press and release lets the press be checked on its own; the move and the
  // release then share the next frame.
  scene.Step();
  EXPECT_EQ(a.presses, 1);
  Input::PointerMove(0, scene.Screen({200, 0}));
  Input::PointerUp(0, scene.Screen({200, 0}));
  scene.Step();
  EXPECT_EQ(a.clicks + b.clicks, 0);
  EXPECT_EQ(a.releases, 1);
  EXPECT_EQ(b.presses + b.releases, 0);

  // Wandering off and back before the release still clicks.
  Input::PointerDown(0, scene.Screen({-200, 0}));
  Input::PointerMove(0, scene.Screen({0, 300}));
  scene.Step();
  Input::PointerMove(0, scene.Screen({-190, 10}));
  Input::PointerUp(0, scene.Screen({-190, 10}));
  scene.Step();
  EXPECT_EQ(a.clicks, 1);

  // Pressed on empty space, released on A: no click.
  Input::PointerDown(0, scene.Screen({0, -500}));
  Input::PointerUp(0, scene.Screen({-200, 0}));
  scene.Step();
  // Still 1 from the press before: the release alone adds nothing.
  EXPECT_EQ(a.clicks, 1);
}

TEST(PointerRouter, ButtonsWorkWhileTheTimeScaleIsZero) {
  UiTestScene scene;
  Clicks count;
  count.Watch(scene.MakeButton("Continue", {0, 0}, {300, 120}));
  Time::SetTimeScale(0.f);
  // One frame passes at scale zero before the tap, so the press and the release both happen while
  // game time stands still.
  scene.Step();
  scene.Tap({0, 0});
  EXPECT_EQ(count.clicks, 1);
  EXPECT_EQ(Time::DeltaTime(), 0.f);
}

TEST(PointerRouter, HandlersBesideAButtonHearEveryPressEvenWhenItIsDisabled) {
  UiTestScene scene;
  std::vector<std::string> journal;
  Button* button = scene.MakeButton("Play", {0, 0}, {300, 120});
  button->GetGameObject()->AddComponent<PointerJournal>(journal);
  scene.Tap({0, 0});
  // The release is reported before the click, so a handler that restores its look in OnPointerUp
  // has done so by the time the click arrives.
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "up", "click"}));

  journal.clear();
  button->interactable = false;
  Input::PointerDown(0, scene.Screen({0, 0}));
  // The button reaches only 60 units above its centre, so a release at y 400 is well off it. The
  // handler still gets its "up", because the press began there.
  Input::PointerUp(0, scene.Screen({0, 400}));
  scene.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "up"}))
      << "the feedback decides for itself; released elsewhere there is no click";
}

TEST(PointerRouter, APanelOpenedByAClickCatchesTheNextPressOfTheSameFrame) {
  UiTestScene scene;
  Clicks count;
  Button* pause = scene.MakeButton("Pause", {0, 0}, {200, 200});
  count.Watch(pause);
  Image* panel = scene.MakeImage("PanelPause", {0, 0}, {1080, 1920});
  // The panel is the later sibling and covers the whole canvas; left active, it would catch the
  // first tap and the button could never open it.
  panel->GetGameObject()->SetActive(false);
  pause->onClick.AddListener([panel] { panel->GetGameObject()->SetActive(true); });

  scene.Tap({0, 0});
  // The first tap made the panel active, so this one and the press below land on it and the count
  // stays at 1.
  scene.Tap({0, 0});
  Input::PointerDown(0, scene.Screen({0, 0}));
  Input::PointerUp(0, scene.Screen({0, 0}));
  scene.Step();
  EXPECT_EQ(count.clicks, 1);
  // Asks the UI system directly what lies at that point, which shows that the panel is hit and not
  // merely that the button stayed silent.
  EXPECT_EQ(scene.engine.GetSystem<UiSystem>()->Raycast(scene.Screen({0, 0})).object,
            panel->GetGameObject());
}

TEST(PointerRouter, EachFingerIsItsOwnPress) {
  UiTestScene scene;
  Clicks a, b;
  a.Watch(scene.MakeButton("A", {-200, 0}, {200, 200}));
  b.Watch(scene.MakeButton("B", {200, 0}, {200, 200}));
  // Both fingers are down together and lift in the opposite order, all within one frame. Each
  // release must be matched to its press by pointer id; a single shared press would lose one of
  // the clicks.
  Input::PointerDown(1, scene.Screen({-200, 0}));
  Input::PointerDown(2, scene.Screen({200, 0}));
  Input::PointerUp(2, scene.Screen({200, 0}));
  Input::PointerUp(1, scene.Screen({-200, 0}));
  scene.Step();
  EXPECT_EQ(a.clicks, 1);
  EXPECT_EQ(b.clicks, 1);
}

TEST(PointerRouter, AButtonDestroyedWhileHeldGetsNothingMore) {
  UiTestScene scene;
  std::vector<std::string> journal;
  Button* button = scene.MakeButton("Close", {0, 0}, {200, 200});
  button->GetGameObject()->AddComponent<PointerJournal>(journal);
  Input::PointerDown(0, scene.Screen({0, 0}));
  // The press has to be delivered before the destroy call, or the journal would have no "down" to
  // show.
  scene.Step();
  Object::Destroy(button->GetGameObject());
  // Destroyed objects go at the end of the frame, so this step removes the button while the
  // pointer is still held. The release that follows finds no target, and neither "up" nor "click"
  // is written.
  scene.Step();
  Input::PointerUp(0, scene.Screen({0, 0}));
  scene.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"down"}));
}

}  // namespace
}  // namespace engine
