#include "game/services/VideoBackground.h"

#include "game/audio/MusicManager.h"
#include "game/services/AdsManager.h"

namespace stackrunner {

bool VideoBackground::Follow(bool videoShowing, bool endsThisFrame) {
  const bool away = videoShowing && !endsThisFrame;
  if (away && !background_) Enter();
  if (!away && background_) Leave();
  return background_;
}

void VideoBackground::Enter() {
  background_ = true;
  if (AdsManager* ads = AdsManager::instance.Get()) {
    ads->OnApplicationPause(true);
    // The service's own video is the app in front now: it plays on while the game is away.
    AdsManager::Provider().SetPaused(false);
  }
  if (MusicManager* music = MusicManager::instance.Get()) music->PauseBGMusic();
}

void VideoBackground::Leave() {
  background_ = false;
  if (AdsManager* ads = AdsManager::instance.Get()) ads->OnApplicationPause(false);
  if (MusicManager* music = MusicManager::instance.Get()) music->UnPauseBGMusic();
}

}  // namespace stackrunner
