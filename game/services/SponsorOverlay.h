#pragma once
/// SponsorOverlay: shows the rewarded-video stand-in (OverlayRewardedVideo) on screen, in the
/// desktop window and the web page alike: a dim full-screen cover, a card with "Sponsor
/// video", the seconds left and a close button that ends it early (no reward). It is built
/// from the engine's own interface widgets on a canvas above every other, survives scene
/// loads, and follows the service's state each frame. A headless playback of a window
/// player's session builds it too (SponsorVideo), so the player's press on its close button
/// closes the video there as it did in the window.

#include <memory>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace stackrunner {

class OverlayRewardedVideo;

class SponsorOverlay {
 public:
  /// Builds the (hidden) overlay in the current engine for `video`.
  explicit SponsorOverlay(std::shared_ptr<OverlayRewardedVideo> video);
  /// Shows, hides and updates the overlay from the service; call once per frame.
  void Update();

 private:
  std::shared_ptr<OverlayRewardedVideo> video_;
  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::GameObject> cover_;
  engine::Ref<engine::Text> countdown_;
  int shownSeconds_ = -1;
};

}  // namespace stackrunner
