/*
 * Checks the toast that shows a reward or a message, rises, fades and returns to its hidden rest
 * state. The fixture puts the toast on a screen beside a dialog, gives it its three hidden
 * elements and steps once so that it becomes the shared instance. Tests show toasts and sample
 * position, colour and visibility at chosen times. The rise runs on real time and the fade on game
 * time, so several checks depend on the time scale.
 */
#include "game/ui/NotiRW.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace stackrunner {
namespace {

using engine::GameObject;

constexpr float kFrame = 0.02f;

// A screen object with a dialog and the toast (amount, icon, message at rest: hidden).
class NotiRWTest : public ::testing::Test {
 protected:
  NotiRWTest() {
    engine::Time::SetTimeScale(1.f);
    screen_ = GameObject::Create("Screen");
    GameObject* object = GameObject::Create("NotiRW", screen_->GetTransform());
    object->AddComponent<engine::RectTransform>();
    // The dialog is created after the toast and so follows it among the screen's children, until
    // showing a toast changes that order.
    GameObject::Create("PanelWin", screen_->GetTransform());
    toast_ = object->AddComponent<NotiRW>();
    // Element parents each object to the toast, so toast_ has to be set before these calls.
    toast_->txtNum = Element<engine::Text>("Num", NotiRW::kNumRestX);
    toast_->imgRw = Element<engine::Image>("Icon", NotiRW::kIconRestX);
    toast_->txtContent = Element<engine::Text>("Content", NotiRW::kContentRestX);
    toast_->spritesRW = {"UI/Coin", "UI/Gem"};
    engine_.Step(kFrame);  // the toast starts and becomes the instance
  }
  // One test stops time; restoring the scale here also covers a test that ends early.
  ~NotiRWTest() override { engine::Time::SetTimeScale(1.f); }

  template <class T>
  T* Element(const char* name, float x) {
    GameObject* object = GameObject::Create(name, toast_->GetTransform());
    object->AddComponent<engine::RectTransform>();
    object->GetTransform()->SetLocalPosition({x, 0.f, 0.f});
    // Elements begin hidden, as they are at rest, so a visible one must have been shown by the
    // toast.
    object->SetActive(false);
    return object->AddComponent<T>();
  }
  void Seconds(float seconds) {
    for (float t = 0.f; t < seconds - 1e-4f; t += kFrame) engine_.Step(kFrame);
  }
  template <class T>
  static bool Shown(const engine::Ref<T>& element) {
    return element->GetGameObject()->ActiveSelf();
  }
  template <class T>
  static glm::vec3 At(const engine::Ref<T>& element) {
    return element->GetTransform()->LocalPosition();
  }

  engine::Engine engine_;
  GameObject* screen_ = nullptr;
  NotiRW* toast_ = nullptr;
};

TEST_F(NotiRWTest, RewardToastShowsTheAmountWithItsIconOverTheDialogs) {
  ASSERT_EQ(NotiRW::instance.Get(), toast_);
  // The first argument picks the sprite from spritesRW, here index 0, and the second is the
  // amount, shown with a plus sign.
  toast_->ShowRW(0, 150);
  EXPECT_EQ(toast_->txtNum->text, "+150");
  EXPECT_EQ(toast_->imgRw->sprite, "UI/Coin");
  EXPECT_TRUE(Shown(toast_->txtNum));
  EXPECT_TRUE(Shown(toast_->imgRw));
  EXPECT_FALSE(Shown(toast_->txtContent));
  EXPECT_EQ(At(toast_->txtNum), glm::vec3(-60.f, 0.f, 0.f));
  EXPECT_EQ(At(toast_->imgRw), glm::vec3(110.f, 0.f, 0.f));
  // As last child the toast now comes after the dialog that was created later.
  EXPECT_EQ(screen_->GetTransform()->Children().back(), toast_->GetTransform());
}

TEST_F(NotiRWTest, ToastRisesInRealTimeFadesInGameTimeThenRests) {
  toast_->ShowRW(0, 5);
  toast_->ShowText("GOOD JOB!");  // a message at the same time uses its own element
  EXPECT_EQ(toast_->txtContent->text, "GOOD JOB!");
  // At this moment the rise is complete while the fade has only begun, so alpha lies between
  // 200/255, about 0.78, and 1.
  Seconds(1.56f);
  EXPECT_NEAR(At(toast_->txtNum).y, 650.f, 1e-3f);
  EXPECT_NEAR(At(toast_->imgRw).y, 650.f, 1e-3f);
  EXPECT_NEAR(At(toast_->txtContent).y, 650.f, 1e-3f);
  EXPECT_EQ(At(toast_->imgRw).x, 110.f);
  const float alpha = toast_->txtContent->color.a;
  EXPECT_LT(alpha, 1.f);
  EXPECT_GT(alpha, 200.f / 255.f);
  EXPECT_TRUE(Shown(toast_->txtNum) && Shown(toast_->imgRw) && Shown(toast_->txtContent));
  Seconds(0.5f);  // 2 s: the fade is over, each element is back at rest
  // The three references have different types, so each is cast to the common Graphic base to share
  // one loop.
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(toast_->txtNum.Get()),
                             static_cast<engine::Graphic*>(toast_->imgRw.Get()),
                             static_cast<engine::Graphic*>(toast_->txtContent.Get())}) {
    EXPECT_FALSE(g->GetGameObject()->ActiveSelf());
    // Colour and height are put back as well, so the next toast starts opaque and from the bottom.
    EXPECT_EQ(g->color, engine::kWhite);
    EXPECT_EQ(g->GetTransform()->LocalPosition().y, 0.f);
  }
}

TEST_F(NotiRWTest, ASecondMessageRestartsFromRestAndOutlivesTheFirstFade) {
  toast_->ShowText("Upgrade Cube success!");
  Seconds(0.5f);
  EXPECT_GT(At(toast_->txtContent).y, 300.f);
  toast_->ShowText("Upgrade Ball success!");
  EXPECT_EQ(toast_->txtContent->text, "Upgrade Ball success!");
  EXPECT_EQ(At(toast_->txtContent), glm::vec3(-60.f, 0.f, 0.f));
  EXPECT_EQ(toast_->txtContent->color, engine::kWhite);
  // This is 2.1 s after the first message but only 1.6 s after the second. A completion left over
  // from the first would have hidden the text by now.
  Seconds(1.6f);  // past the first toast's 2 s: its completion never runs
  EXPECT_TRUE(Shown(toast_->txtContent));
  Seconds(0.5f);
  EXPECT_FALSE(Shown(toast_->txtContent));
}

TEST_F(NotiRWTest, WhilePausedTheToastRisesButStaysUp) {
  engine::Time::SetTimeScale(0.f);
  toast_->ShowText("GOOD JOB!");
  // Three seconds is longer than a whole toast, but with game time stopped only the rise can
  // finish; the colour stays white because the fade has not moved.
  Seconds(3.f);
  EXPECT_NEAR(At(toast_->txtContent).y, 650.f, 1e-3f);
  EXPECT_TRUE(Shown(toast_->txtContent));
  EXPECT_EQ(toast_->txtContent->color, engine::kWhite);
  engine::Time::SetTimeScale(1.f);
  // The fade's game time starts counting only now, so about two full seconds are needed before the
  // text hides.
  Seconds(2.06f);
  EXPECT_FALSE(Shown(toast_->txtContent));
}

TEST_F(NotiRWTest, TheLatestToastToStartIsTheInstance) {
  GameObject* other = GameObject::Create("NotiRW2", screen_->GetTransform());
  NotiRW* second = other->AddComponent<NotiRW>();
  // Adding the component is not enough: the instance changes when the new toast starts, in the
  // next step, and the newcomer then replaces the old one.
  EXPECT_EQ(NotiRW::instance.Get(), toast_);
  engine_.Step(kFrame);
  EXPECT_EQ(NotiRW::instance.Get(), second);
}

}  // namespace
}  // namespace stackrunner
