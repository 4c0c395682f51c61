#include "game/services/SponsorVideo.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/services/AdsManager.h"
#include "game/services/OverlayRewardedVideo.h"
#include "game/services/SponsorOverlay.h"

namespace stackrunner {

SponsorVideo::SponsorVideo() : video_(std::make_shared<OverlayRewardedVideo>()) {
  AdsManager::SetProvider(video_);
  overlay_ = std::make_unique<SponsorOverlay>(video_);
}

SponsorVideo::~SponsorVideo() = default;

bool SponsorVideo::StepGame(engine::Engine& engine, float dt) {
  const bool showing = video_->Visible();
  const bool stepped = Step(engine, dt);
  ended_.reset();
  if (showing) ++shownFrames_;
  if (showing && !video_->Visible()) {
    ended_ = End{video_->ClosedEarly(), shownFrames_};
    shownFrames_ = 0;
  }
  return stepped;
}

bool SponsorVideo::Step(engine::Engine& engine, float dt) {
  dt = std::clamp(dt, 0.f, engine::kMaximumDeltaTime);
  const bool ends = video_->Visible() && video_->RemainingSeconds() <= dt;
  if (!background_.Follow(video_->Visible(), ends)) {
    engine.Step(dt);
    return true;
  }
  // Only the overlay's press goes anywhere: its cover takes every press but the close
  // button's, so the game's own buttons and the joystick get none.
  if (engine::InputSystem* input = engine::InputSystem::Current()) input->SampleInput();
  video_->Tick(dt);
  return false;
}

void SponsorVideo::UpdateOverlay() {
  overlay_->Update();
  // No game frame lays the interface out meanwhile: the countdown is drawn from here.
  if (background_.InBackground())
    if (engine::UiSystem* ui = engine::UiSystem::Current()) ui->Refresh();
}

}  // namespace stackrunner
