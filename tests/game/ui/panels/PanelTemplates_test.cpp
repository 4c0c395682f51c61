// The dialog templates as shipped: they load without a problem, name only sprites the
// renderer draws, give every button the press feel, and hold what the dialogs rely on.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Validation.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/ui/panels/PanelLose.h"
#include "game/ui/panels/PanelPause.h"
#include "game/ui/panels/PanelRate.h"
#include "game/ui/panels/PanelReturnCheckPoint.h"
#include "game/ui/panels/PanelSetting.h"
#include "game/ui/panels/PanelSkin.h"
#include "game/ui/panels/PanelWin.h"
#include "game/ui/panels/SkinItem.h"
#include "game/ui/panels/TweenControl.h"
#include "game/ui/panels/UIButtonCustom.h"
#include "render/SpriteAtlas.h"
#include "tests/game/ui/panels/PanelScene.h"

namespace stackrunner {
namespace {

// Opens the shipped dialog templates in a test scene and checks the live objects they become,
// rather than only their JSON. The tests reach buttons, texts and lists through the panel
// components' own fields, so a field the template leaves unwired shows up here as well.
// Destruction takes effect in a later frame, so panels are destroyed or closed first and a frame
// is run afterwards. State that outlives a panel, such as the time scale or the replay saver, is
// put back by the test that touches it.
const std::vector<std::string> kPanels = {"UI/PanelWin",     "UI/PanelReturnCheckPoint",
                                          "UI/PanelLose",    "UI/PanelPause",
                                          "UI/PanelSetting", "UI/PanelRate",
                                          "UI/PanelSkin"};

class PanelTemplatesTest : public ::testing::Test, public panel_test::PanelScene {
 protected:
  // Every sprite a dialog may show: its images' and the sprite fields of its component.
  static std::vector<std::string> Sprites(engine::GameObject* panel) {
    std::vector<std::string> sprites;
    // Images with no sprite name are skipped, as there is nothing to look up for them. The
    // component fields below get no such filter, so an empty name there goes to the atlas like any
    // other.
    for (engine::Image* image : panel->GetComponentsInChildren<engine::Image>(true))
      if (!image->sprite.empty()) sprites.push_back(image->sprite);
    // A component's sprites may be swapped in later and so be on no image when the template opens.
    // On panels without the component the lookup gives null and the block is skipped, which lets
    // one collector serve every dialog.
    if (auto* win = panel->GetComponent<PanelWin>()) {
      sprites.insert(sprites.end(), win->spritesSkin.begin(), win->spritesSkin.end());
      sprites.push_back(win->spriteComingSoon);
    }
    if (auto* rate = panel->GetComponent<PanelRate>()) {
      sprites.push_back(rate->spriteStarOn);
      sprites.push_back(rate->spriteStarOff);
    }
    if (auto* skin = panel->GetComponent<PanelSkin>()) {
      sprites.push_back(skin->spriteChoose);
      sprites.push_back(skin->spriteNormal);
    }
    return sprites;
  }
};

TEST_F(PanelTemplatesTest, LoadWithoutProblemsAndNameOnlySpritesTheRendererDraws) {
  render::SpriteAtlas atlas;
  atlas.Build(false);
  for (const std::string& path : kPanels) {
    SCOPED_TRACE(path);
    // The check takes a content file and `Open` a bare path: "UI/PanelWin" is checked as
    // "Resources/UI/PanelWin.json". Problems are added as non-fatal failures, so one run lists
    // them all and the panel is still opened.
    for (const engine::ContentProblem& p : engine::ValidateFile("Resources/" + path + ".json"))
      ADD_FAILURE() << p.file << " " << p.pointer << ": " << p.message;
    engine::GameObject* panel = Open(path);
    ASSERT_NE(panel, nullptr);
    for (const std::string& sprite : Sprites(panel))
      EXPECT_NE(atlas.Find(sprite), nullptr) << sprite;
    // Every press shrinks, sinks and clicks.
    for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>(true))
      EXPECT_NE(button->GetComponent<UIButtonCustom>(), nullptr) << button->GetGameObject()->Name();
    engine::Object::Destroy(panel);
    // The time scale is global, so a value left by one dialog would carry over into the next one
    // opened. The frame after it lets the queued destruction happen.
    engine::Time::SetTimeScale(1.f);
    Frames(1);
  }
}

TEST_F(PanelTemplatesTest, PaidOffersCarryTheVideoSign) {
  struct Case {
    const char* path;
    std::function<engine::Button*(engine::GameObject*)> button;
  };
  // Each entry opens a fresh panel, even where several look at the same template. The getters use
  // the component without a null check, so it must sit on the panel's root object.
  const std::vector<Case> cases = {
      {"UI/PanelWin",
       [](engine::GameObject* p) { return p->GetComponent<PanelWin>()->BtnGetX3.Get(); }},
      {"UI/PanelWin",
       [](engine::GameObject* p) { return p->GetComponent<PanelWin>()->btnGetCube.Get(); }},
      {"UI/PanelReturnCheckPoint",
       [](engine::GameObject* p) {
         return p->GetComponent<PanelReturnCheckPoint>()->btnRevival.Get();
       }},
      {"UI/PanelLose",
       [](engine::GameObject* p) { return p->GetComponent<PanelLose>()->BtnUpgradeCube.Get(); }},
      {"UI/PanelLose",
       [](engine::GameObject* p) { return p->GetComponent<PanelLose>()->BtnSkip.Get(); }},
      {"UI/PanelLose",
       [](engine::GameObject* p) { return p->GetComponent<PanelLose>()->BtnReTry.Get(); }},
  };
  for (const Case& c : cases) {
    engine::GameObject* panel = Open(c.path);
    engine::Button* button = c.button(panel);
    ASSERT_NE(button, nullptr) << c.path;
    bool video = false;
    for (engine::Image* image :
         button->GetGameObject()->GetComponentsInChildren<engine::Image>(true))
      video = video || image->sprite == "UI/Video";
    // The free button is recognised by its object's name, not by the field it came from: renaming
    // that object in the template would make the test demand a video sign on it. For "BtnReTry"
    // `video` must be false, for the other five true.
    const bool free = button->GetGameObject()->Name() == "BtnReTry";
    EXPECT_EQ(video, !free) << c.path << " " << button->GetGameObject()->Name();
    engine::Object::Destroy(panel);
    Frames(1);
  }
}

// The "save replay" link shows only where the app keeps replays, and saves through the app.
TEST_F(PanelTemplatesTest, TheSettingsReplayLinkSavesThroughTheApp) {
  PanelSetting* without = OpenPanel<PanelSetting>("UI/PanelSetting");
  ASSERT_NE(without->btnReplay.Get(), nullptr);
  EXPECT_FALSE(without->btnReplay->GetGameObject()->ActiveSelf()) << "headless: no link";
  engine::Object::Destroy(without->GetGameObject());
  Frames(1);

  int saved = 0;
  // Counts the call and reports success: the first press takes `saved` from 0 to 1, and 1 > 0
  // returns true. It is registered before the second panel opens, since the link is expected to be
  // active as soon as the dialog is up.
  engine::Platform::SetReplaySaver([&saved] { return ++saved > 0; });
  PanelSetting* with = OpenPanel<PanelSetting>("UI/PanelSetting");
  EXPECT_TRUE(with->btnReplay->GetGameObject()->ActiveSelf());
  with->btnReplay->onClick.Invoke();
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(with->txtReplay->text, "REPLAY SAVED");
  // The saver holds a reference to the local `saved`, so it must be cleared before the test
  // returns.
  engine::Platform::SetReplaySaver(nullptr);
}

TEST_F(PanelTemplatesTest, HoldWhatTheDialogsRelyOn) {
  {
    PanelWin* win = OpenPanel<PanelWin>("UI/PanelWin");
    EXPECT_FALSE(win->CoinEffect->ActiveSelf());
    EXPECT_TRUE(Shown(win->GLoadCube));
    EXPECT_FALSE(win->GGetCube->ActiveSelf());
    EXPECT_TRUE(win->btnGetCube->GetGameObject()->ActiveSelf());
    // The same count as the skin dialog's items, objects and materials further down; adding a skin
    // means changing all of them together.
    EXPECT_EQ(win->spritesSkin.size(), 11u);
    win->ClosePanel();
  }
  {
    PanelReturnCheckPoint* revival = OpenPanel<PanelReturnCheckPoint>("UI/PanelReturnCheckPoint");
    EXPECT_EQ(revival->duration, 5.f);
    // Read before any frame is run here, so the text still shows the full duration of 5.
    EXPECT_EQ(revival->txtCoundown->text, "5");
    engine::Object::Destroy(revival->GetGameObject());
  }
  {
    PanelLose* lose = OpenPanel<PanelLose>("UI/PanelLose");
    EXPECT_FALSE(lose->BtnUpgradeCube->GetGameObject()->GetComponents<TweenControl>().empty());
    lose->ClosePanel();
  }
  {
    PanelRate* rate = OpenPanel<PanelRate>("UI/PanelRate");
    ASSERT_EQ(rate->ImgbtnStar.size(), 5u);
    for (const auto& star : rate->ImgbtnStar)
      EXPECT_NE(star->GetComponent<engine::Button>(), nullptr);
    EXPECT_TRUE(rate->btnSendFeedBack.IsLive());
    EXPECT_EQ(rate->FieldFeedBack->characterLimit, 500);
    rate->ClosePanel();
  }
  {
    PanelSkin* skin = OpenPanel<PanelSkin>("UI/PanelSkin");
    ASSERT_EQ(skin->skinItems.size(), 11u);
    EXPECT_EQ(skin->gameObjectsSkin.size(), 11u);
    // Fatal, like the check on `skinItems`, because the loop indexes both lists up to 10;
    // `gameObjectsSkin` is only counted.
    ASSERT_EQ(skin->materialsSkin.size(), 11u);
    for (int i = 0; i < 11; ++i) {
      SCOPED_TRACE(i);
      // An item's place in the list must equal its own index and its material's number: item 3 has
      // index 3 and goes with "Skins/Body3".
      EXPECT_EQ(skin->skinItems[i]->index, i);
      EXPECT_EQ(skin->skinItems[i]->panelSkin.Get(), skin);
      EXPECT_EQ(skin->materialsSkin[i]->name, "Skins/Body" + std::to_string(i));
    }
    skin->ClosePanel();
  }
  Frames(1);
}

TEST_F(PanelTemplatesTest, AFingerOnTheGreyNoThanksLeavesTheWinPanel) {
  PanelWin* win = OpenPanel<PanelWin>("UI/PanelWin");
  // Taken while the panel lives, so that its end can be asked about later without touching the raw
  // pointer.
  const engine::Ref<PanelWin> alive(win);
  // The button's centre on the 1080 x 1920 screen: the card sits 40 above the middle and
  // the button 520 below the card's centre.
  const glm::vec2 noThanks{540.f, 960.f + 40.f - 520.f};
  // Press and release fall in separate frames, so the game sees the finger down before it lifts.
  // The point works out to (540, 480).
  auto tap = [&] {
    engine::Input::PointerDown(0, noThanks);
    Frames(1);
    engine::Input::PointerUp(0, noThanks);
    Frames(1);
  };
  tap();  // hidden for the first 2 s: the press lands on the card
  EXPECT_EQ(Count(EventID::BackHome), 0);
  // Just past the 2 s for which the button stays hidden.
  Seconds(2.1f);
  tap();
  // The count covers the whole test, so 1 means that only the second tap went through.
  EXPECT_EQ(Count(EventID::BackHome), 1);
  EXPECT_EQ(Sounds().back(), "click");
  EXPECT_FALSE(alive.IsLive());
}

}  // namespace
}  // namespace stackrunner
