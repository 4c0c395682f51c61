#pragma once
/// SponsorVideo: the rewarded video as the desktop and web players run it: the sponsor
/// overlay service (OverlayRewardedVideo, a countdown in frame time), its overlay on screen
/// (SponsorOverlay) and the game sent to the background while it shows (VideoBackground).
///
/// The players step their game through it, and so does a headless playback of a session
/// recorded in one of them (the launch's `"rewardedVideo": "overlay"`): the same frames
/// and the same presses give the same video, watched to its end or closed early at the same
/// frame, and the game stands in the background for exactly the frames it stood in the
/// window.

#include <memory>
#include <optional>

#include "game/services/VideoBackground.h"

namespace engine {
class Engine;
}

namespace stackrunner {

class OverlayRewardedVideo;
class SponsorOverlay;

class SponsorVideo {
 public:
  /// How a video ended: closed early or watched to its end, after how many frames (the
  /// frames that began with it on screen, up to the one it ended in).
  struct End {
    bool closedEarly = false;
    int frames = 0;
    bool operator==(const End&) const = default;
  };

  /// Builds the (hidden) overlay in the current engine and makes its service the one the
  /// advertising wrapper uses (AdsManager::SetProvider).
  SponsorVideo();
  ~SponsorVideo();
  SponsorVideo(const SponsorVideo&) = delete;
  SponsorVideo& operator=(const SponsorVideo&) = delete;

  /// One frame of the game: `engine.Step(dt)`, unless the video has the game in the
  /// background: then only the overlay runs (its close button takes presses, its countdown
  /// goes on) and the game stands exactly where it was. The frame that ends the video is
  /// stepped, so the video ends (and pays) inside it. False when the game was not stepped.
  bool StepGame(engine::Engine& engine, float dt);
  /// Shows, hides and updates the overlay from the service; once per frame, after StepGame.
  void UpdateOverlay();

  /// How the video ended in the last StepGame, if one did then.
  const std::optional<End>& Ended() const { return ended_; }
  bool InBackground() const { return background_.InBackground(); }
  OverlayRewardedVideo& Video() { return *video_; }

 private:
  bool Step(engine::Engine& engine, float dt);

  std::shared_ptr<OverlayRewardedVideo> video_;
  std::unique_ptr<SponsorOverlay> overlay_;
  VideoBackground background_;
  int shownFrames_ = 0;  // frames that began with the video on screen
  std::optional<End> ended_;
};

}  // namespace stackrunner
