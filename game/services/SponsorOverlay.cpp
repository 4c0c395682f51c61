/*
 * Builds the sponsor screen once as a tree of widgets, then keeps it in step with the video
 * service. The service owns the state: Update reads visibility and countdown from it each frame,
 * and the close button only calls CloseEarly. The press therefore hides nothing by itself; the
 * cover disappears at the next Update, once the service reports that it is no longer visible.
 */
#include "game/services/SponsorOverlay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/OverlayRewardedVideo.h"

namespace {

constexpr int kOverlaySortingOrder = 1000;  // above every canvas of the game

// Equal anchors pin the rectangle to one point of its parent, and sizeDelta is then its size.
// Anchors from 0 to 1 stretch it with the parent, and sizeDelta is then added to the parent's
// size.
engine::RectTransform* Rect(engine::GameObject* o, const glm::vec2& anchorMin,
                            const glm::vec2& anchorMax, const glm::vec2& position,
                            const glm::vec2& sizeDelta) {
  auto* r = o->AddComponent<engine::RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->anchoredPosition = position;
  r->sizeDelta = sizeDelta;
  return r;
}

engine::Text* Label(engine::Transform* parent, const glm::vec2& position, const std::string& text,
                    float size, const engine::Color& color) {
  engine::GameObject* o = engine::GameObject::Create("Label", parent);
  // The box is 1.4 times as high as the font, so a 40 unit label gets 56 units of height.
  Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {760.f, size * 1.4f});
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  return t;
}

}  // namespace

namespace stackrunner {

SponsorOverlay::SponsorOverlay(std::shared_ptr<OverlayRewardedVideo> video)
    : video_(std::move(video)) {
  engine::GameObject* root = engine::GameObject::Create("SponsorOverlay");
  // The root must outlive scene loads, since the whole tree is built only here and Update does not
  // rebuild it.
  engine::Object::DontDestroyOnLoad(root);
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = kOverlaySortingOrder;

  // The cover swallows every press while the video plays.
  engine::GameObject* cover = engine::GameObject::Create("Cover", root->GetTransform());
  // Stretched anchors with no extra size make the cover fill the canvas at any resolution.
  Rect(cover, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
  cover->AddComponent<engine::Image>()->color = {0.04f, 0.06f, 0.1f, 0.82f};

  engine::GameObject* card = engine::GameObject::Create("Card", cover->GetTransform());
  Rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 60.f}, {860.f, 900.f});
  auto* cardImage = card->AddComponent<engine::Image>();
  cardImage->sprite = "UI/Card";
  cardImage->color = engine::kWhite;
  const engine::Color ink{0.16f, 0.2f, 0.3f, 1.f};
  Label(card->GetTransform(), {0.f, 330.f}, "Sponsor video", 72.f, ink);

  engine::GameObject* play = engine::GameObject::Create("Play", card->GetTransform());
  Rect(play, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 60.f}, {300.f, 300.f});
  auto* playImage = play->AddComponent<engine::Image>();
  playImage->sprite = "UI/Video";
  playImage->color = {0.98f, 0.45f, 0.2f, 1.f};
  // Starts empty; Update writes the first number once the video is visible.
  countdown_ = Label(card->GetTransform(), {0.f, -180.f}, "", 110.f, ink);
  Label(card->GetTransform(), {0.f, -290.f}, "Watch to the end for your reward", 40.f,
        {0.45f, 0.5f, 0.6f, 1.f});

  engine::GameObject* close = engine::GameObject::Create("Close", card->GetTransform());
  // Anchored to the card's top right corner, so the negative offsets move the button inward.
  Rect(close, {1.f, 1.f}, {1.f, 1.f}, {-70.f, -70.f}, {100.f, 100.f});
  auto* closeImage = close->AddComponent<engine::Image>();
  closeImage->sprite = "UI/Circle";
  closeImage->color = {0.86f, 0.88f, 0.92f, 1.f};
  engine::GameObject* cross = engine::GameObject::Create("Cross", close->GetTransform());
  Rect(cross, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {46.f, 46.f});
  auto* crossImage = cross->AddComponent<engine::Image>();
  crossImage->sprite = "UI/Close";
  crossImage->color = ink;
  // The cross lies on top of the button's circle. Taking it out of the hit test lets a press in
  // the middle reach the circle below.
  crossImage->raycastTarget = false;
  auto* button = close->AddComponent<engine::Button>();
  // The listener holds the service weakly, so the button does not extend its life, and a press
  // after the service is gone does nothing.
  std::weak_ptr<OverlayRewardedVideo> weak = video_;
  button->onClick.AddListener([weak] {
    if (auto v = weak.lock()) v->CloseEarly();
  });

  root_ = root;
  cover_ = cover;
  // Only the cover is switched off; the canvas root stays active, and Update toggles this one
  // object.
  cover->SetActive(false);
}

void SponsorOverlay::Update() {
  engine::GameObject* cover = cover_.Get();
  // The reference yields null once the cover has been destroyed, and there is nothing left to
  // update then.
  if (cover == nullptr || video_ == nullptr) return;
  const bool visible = video_->Visible();
  if (cover->ActiveSelf() != visible) cover->SetActive(visible);
  if (!visible) return;
  const int seconds = video_->CountdownSeconds();
  // The text is rewritten only when the whole second changes, so a 5 second video sets it about
  // five times instead of every frame. The initial -1 equals no countdown value, which makes the
  // first visible frame write its number.
  if (seconds != shownSeconds_ && countdown_.IsLive()) {
    shownSeconds_ = seconds;
    countdown_->text = std::to_string(seconds);
  }
}

}  // namespace stackrunner
