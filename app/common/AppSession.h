#pragma once
/// AppSession: what a player with a screen (the desktop window, the browser page) sets up
/// around the engine before its first frame and tears down after its last: the shipped
/// settings and the platform's share of them, the game's content types, the save store over
/// the backend the app chose, the outside services' stand-ins (the sponsor video with its
/// overlay, the analytics outbox and its uploader), and the sound output when asked for.
///
/// The app keeps what differs: the window or canvas, its GL context and the renderer, its
/// input, and the frame loop.

#include <memory>
#include <string>

namespace engine {
class EventOutbox;
class HttpTransport;
class PrefStore;
class PrefsBackend;
}  // namespace engine

namespace stackrunner {
class AnalyticsOutboxSink;
class OverlayRewardedVideo;
class SponsorVideo;
}  // namespace stackrunner

class AppSession {
 public:
  struct Options {
    std::unique_ptr<engine::PrefsBackend> prefs;  ///< where the saves live
    /// Where the analytics and social events are kept (made after `prefs`: on the desktop it
    /// lives in the saves' file); null: in memory only.
    std::unique_ptr<engine::EventOutbox> outbox;
    /// How they are uploaded when the settings name an endpoint; null: never.
    std::unique_ptr<engine::HttpTransport> transport;
    const char* platform = "desktop";  ///< as the events name it
    /// When not empty, the analytics endpoint in place of the setting's (the page's own).
    std::string analyticsEndpoint;
    int quality = -1;  ///< graphics preset index; -1: the game's own choice
  };

  /// Sets everything up in the current engine (one must exist, and outlive the session).
  explicit AppSession(Options options);
  /// Saves, as a phone app does when it is closed, and unhooks the store.
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  engine::PrefStore& Prefs() { return *prefs_; }
  stackrunner::OverlayRewardedVideo& Video();
  /// The sponsor video the game is stepped through.
  const stackrunner::SponsorVideo& Sponsor() const { return *sponsor_; }
  /// The analytics and social events' sink; Update it once per frame.
  stackrunner::AnalyticsOutboxSink& Analytics() { return *analytics_; }

  /// Starts the sound output (OpenAL's default device). False when there is none and the
  /// game runs muted. Once started, later calls do nothing and return true.
  bool StartSound();
  bool SoundStarted() const { return soundStarted_; }

  /// One frame of the game: Engine::Step(dt), unless a sponsor video has the game in the
  /// background: then only the overlay runs (SponsorVideo::StepGame).
  void StepGame(float dt);
  /// The sponsor video has the game in the background.
  bool GameInBackground() const;

  /// Shows, hides and updates the sponsor overlay from the video service; once per frame,
  /// after StepGame.
  void UpdateOverlay();

  /// The application pause (focus lost, minimised, page hidden) that the advertising
  /// wrapper hears.
  static void NotifyPause(bool paused);

 private:
  std::unique_ptr<engine::PrefStore> prefs_;
  std::shared_ptr<stackrunner::AnalyticsOutboxSink> analytics_;
  std::unique_ptr<stackrunner::SponsorVideo> sponsor_;
  bool soundStarted_ = false;
};
