/*
 * Drives the skin shop panel from button taps to its visible and saved results. A test writes the
 * owned list or chosen skin it needs, opens the panel through the scene fixture, taps an item,
 * then lets frames or seconds pass. An owned skin is worn in the tap itself, while a locked one
 * first needs a watched video, is then owned, and is worn after a short wait. The checks therefore
 * look at two moments, and read the saves as well as the item states condensed into a string.
 */
#include "game/ui/panels/PanelSkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ArrayPrefs.h"
#include "game/core/FirstPlayData.h"
#include "game/core/KeySave.h"
#include "game/ui/panels/SkinItem.h"
#include "tests/game/ui/panels/PanelScene.h"

namespace stackrunner {
namespace {

using panel_test::Outcome;

class PanelSkinTest : public ::testing::Test, public panel_test::PanelScene {
 protected:
  PanelSkinTest() {
    // This body runs after the PanelScene base is built, and a test can still overwrite either
    // value before it calls Shop().
    ArrayPrefs::SetIntArray(KeySave::SkinOwn, FirstPlayData::FirstLaunchSkinOwn());
    Set(KeySave::Gold, 321);
  }
  PanelSkin* Shop() { return OpenPanel<PanelSkin>("UI/PanelSkin"); }
  static void Tap(PanelSkin& shop, int skin) { shop.skinItems[skin]->btnSkin->Click(); }
  // One letter per item: C chosen (choose background, its skin object shown), L locked (lock
  // shown, normal background, object hidden), o owned and not chosen; ? anything else.
  static std::string Items(const PanelSkin& shop) {
    std::string s;
    for (size_t i = 0; i < shop.skinItems.size(); ++i) {
      const SkinItem& item = *shop.skinItems[i];
      // gameObjectsSkin runs parallel to skinItems, so entry i of both lists must describe the
      // same skin.
      const bool shown = Shown(shop.gameObjectsSkin[i]);
      const bool lock = Shown(item.imgLock);
      const std::string& bg = item.imgbg->sprite;
      // The lock flag, lock picture, background and skin object must agree. An unlocked item with
      // the choose background but a hidden object gives '?', which matches no expected string.
      if (!item.isLock && !lock && bg == shop.spriteChoose && shown)
        s += 'C';
      else if (item.isLock && lock && bg == shop.spriteNormal && !shown)
        s += 'L';
      else if (!item.isLock && !lock && bg == shop.spriteNormal && !shown)
        s += 'o';
      else
        s += '?';
    }
    return s;
  }
  static std::string Material(const PanelSkin& shop) {
    return shop.meshRendererCube->GetMaterial()->name;
  }
};

TEST_F(PanelSkinTest, FirstStartShowsSkinZeroChosenAndTheRestLocked) {
  PanelSkin* shop = Shop();
  ASSERT_EQ(shop->skinItems.size(), 11u);
  EXPECT_EQ(Items(*shop), "CLLLLLLLLLL");
  EXPECT_EQ(Material(*shop), "Skins/Body0");
  EXPECT_EQ(shop->txtCoin->text, "321");
  for (int i = 0; i < 11; ++i) EXPECT_EQ(shop->skinItems[i]->index, i);
}

TEST_F(PanelSkinTest, UnlockingALockedSkinOwnsItAtOnceAndWearsIt0point2RealSecondsLater) {
  PanelSkin* shop = Shop();
  engine::Time::SetTimeScale(0.f);  // the wait runs in real time
  Tap(*shop, 4);
  EXPECT_EQ(video->ShowCount(), 1);
  Frames(2);  // the video is watched
  // Reopening makes the next reads come from what was stored, so ownership must be saved before
  // the wait is over.
  saves.Reopen();
  EXPECT_EQ(ArrayPrefs::GetIntArray(KeySave::SkinOwn)[4], 1);
  EXPECT_EQ(Saved(KeySave::CurrentSkin), -1);
  EXPECT_TRUE(skinsPosted.empty());
  // The two frames above took 0.04 s, so this ends 0.26 s after the tap, just past the 0.2 s wait.
  Seconds(0.22f);
  EXPECT_EQ(Committed(KeySave::CurrentSkin), 4);
  EXPECT_EQ(skinsPosted, std::vector<int>{4});
  EXPECT_EQ(Items(*shop), "oLLLCLLLLLL");
  EXPECT_EQ(Material(*shop), "Skins/Body4");
  EXPECT_EQ(Committed(KeySave::Gold), 321);  // coins buy nothing
  EXPECT_EQ(shop->txtCoin->text, "321");
}

TEST_F(PanelSkinTest, TappingAnOwnedSkinChoosesItAtOnceWithoutAVideoAndAgainWhenChosen) {
  ArrayPrefs::SetIntArray(KeySave::SkinOwn, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
  PanelSkin* shop = Shop();
  // No frame runs between this tap and the checks, so the choice has to be complete when Click()
  // returns.
  Tap(*shop, 2);
  EXPECT_EQ(Committed(KeySave::CurrentSkin), 2);
  EXPECT_EQ(Items(*shop), "oLCLLLLLLLL");
  EXPECT_EQ(Material(*shop), "Skins/Body2");
  EXPECT_TRUE(shop->skinItems[2]->isChoose);
  Tap(*shop, 2);  // chosen again: saved and posted again
  EXPECT_EQ(skinsPosted, (std::vector<int>{2, 2}));
  EXPECT_EQ(video->ShowCount(), 0);
}

TEST_F(PanelSkinTest, LockedSkinStaysLockedWithoutAWatchedVideo) {
  for (Outcome outcome : {Outcome::CloseEarly, Outcome::Unavailable}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    NextVideo(outcome);
    PanelSkin* shop = Shop();
    Tap(*shop, 6);
    // Longer than the 0.2 s wait, so a skin wrongly worn late would show up here.
    Seconds(0.5f);
    EXPECT_EQ(Items(*shop), "CLLLLLLLLLL");
    saves.Reopen();
    EXPECT_EQ(ArrayPrefs::GetIntArray(KeySave::SkinOwn)[6], 0);
    EXPECT_TRUE(skinsPosted.empty());
    shop->ClosePanel();
    Frames(1);
  }
}

TEST_F(PanelSkinTest, ClosedRightAfterAnUnlockTheSkinIsOwnedButNotWorn) {
  PanelSkin* shop = Shop();
  Tap(*shop, 3);
  Frames(2);
  // Only 0.04 s have passed since the tap, so the close falls inside the wait. The 0.5 s after it
  // would reveal a choice that outlived the panel.
  shop->BtnClose->Click();
  Seconds(0.5f);
  saves.Reopen();
  EXPECT_EQ(ArrayPrefs::GetIntArray(KeySave::SkinOwn)[3], 1);
  EXPECT_EQ(Saved(KeySave::CurrentSkin), -1);
  EXPECT_TRUE(skinsPosted.empty());
}

TEST_F(PanelSkinTest, ShortOwnedArrayReadsMissingSkinsAsLockedAndTheUnlockStoresAllEleven) {
  ArrayPrefs::SetIntArray(KeySave::SkinOwn, {1, 0, 1});
  PanelSkin* shop = Shop();
  EXPECT_EQ(Items(*shop), "CLoLLLLLLLL");
  Tap(*shop, 9);
  Seconds(0.3f);
  saves.Reopen();
  // The unlock fills the gap with zeros: three stored entries become eleven, with 1 at index 9.
  EXPECT_EQ(ArrayPrefs::GetIntArray(KeySave::SkinOwn),
            (std::vector<int32_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(Items(*shop), "oLoLLLLLLCL");
}

TEST_F(PanelSkinTest, ChosenSkinThatIsNotOwnedIsLeftAsTheTemplateHasIt) {
  // The first-launch list owns only skin 0, so skin 5 is chosen and locked at once, a mix that
  // Items() would print as '?'.
  Set(KeySave::CurrentSkin, 5);
  PanelSkin* shop = Shop();
  EXPECT_EQ(shop->currentSkinChoose, 5);
  SkinItem& item = *shop->skinItems[5];
  EXPECT_TRUE(item.isLock);  // not owned: still needs its video
  Tap(*shop, 5);
  EXPECT_EQ(video->ShowCount(), 1);
  EXPECT_TRUE(skinsPosted.empty());
}

}  // namespace
}  // namespace stackrunner
