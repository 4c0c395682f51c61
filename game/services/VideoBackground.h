#pragma once
/// VideoBackground: a rewarded video on screen sends the game to the background, as a
/// full-screen video does to a phone app. While the video shows the app steps no frame of
/// the game (nothing moves, no timer runs, the run stays exactly where it was), the game
/// hears the application pause and its music is paused; when the video is over the game
/// hears the resume, its music goes on, and the frame in which the video ends is stepped
/// as a normal frame, so the video's reward arrives inside a frame as it always does.
///
/// The app calls Follow once per frame with the video service's state and steps the game
/// only when it returns false, ticking the video itself meanwhile (TickVideo).

#include <functional>

namespace stackrunner {

class IRewardedVideoProvider;

class VideoBackground {
 public:
  /// `videoShowing`: whether the service's video covers the screen now; `endsThisFrame`:
  /// whether the frame about to run would end it (the game steps that frame, and the
  /// service ends the video inside it). True while the game is in the background.
  bool Follow(bool videoShowing, bool endsThisFrame);
  bool InBackground() const { return background_; }

 private:
  void Enter();
  void Leave();
  bool background_ = false;
};

}  // namespace stackrunner
