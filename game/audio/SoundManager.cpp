/*
 * Plays effects by handing clips to a single audio source as one-shots. The public play methods go
 * through PlayFX, which ignores a missing source or clip; the cube and coin pickups first pass
 * through PlayRandom to choose from a list. The saved volume is read only in SetVolume, which runs
 * at Start and is not polled here, so code that changes the preference must call SetVolume for it
 * to be heard.
 */
#include "game/audio/SoundManager.h"

#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/core/KeySave.h"

namespace stackrunner {

void SoundManager::Start() {
  instance.ClaimIfFree(this);
  SetVolume();
}

void SoundManager::SetVolume() {
  const float volume = engine::Prefs::GetFloat(KeySave::SoundVolume, 1.f);
  // The saved value replaces the source's volume outright, so a volume authored in content does
  // not survive Start.
  if (engine::AudioSource* fx1 = audioFX1.Get()) fx1->volume = volume;
  if (engine::AudioSource* fx = audioFX.Get()) fx->volume = volume;
}

void SoundManager::PlayFX(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* fx = audioFX.Get();
  if (fx == nullptr || clip == nullptr) return;
  fx->PlayOneShot(clip);
}

void SoundManager::PlayRandom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                              int choices, const char* field) {
  const int index = engine::Random::Range(0, choices);
  // Tests the drawn index, not the list length: with 2 clips and 3 choices, draws 0 and 1 still
  // play, and only a draw of 2 logs the error.
  if (index >= static_cast<int>(clips.size())) {
    // A set-up error in the content; stay silent rather than index past the list.
    engine::Log::Error(std::string("SoundManager: [") + GetGameObject()->Name() + "] " + field +
                       " has " + std::to_string(clips.size()) + " clips, needs " +
                       std::to_string(choices) + "; playing nothing");
    return;
  }
  PlayFX(clips[static_cast<size_t>(index)]);
}

void SoundManager::PlayClick() {
  PlayFX(click);
}
void SoundManager::PlayCollectCube() {
  // The count is fixed here, so a fourth clip in the list is never drawn.
  PlayRandom(colectCube, 3, "colectCube");
}
void SoundManager::PlayDropCube() {
  PlayFX(dropCube);
}
void SoundManager::PlayMagnet() {
  PlayFX(magnet);
}
void SoundManager::PlayCheckPoint() {
  PlayFX(checkPoint);
}
void SoundManager::PlayWin() {
  PlayFX(win);
}
void SoundManager::PlayLose() {
  PlayFX(lose);
}
void SoundManager::PlayCoin() {
  PlayRandom(coin, 2, "coin");
}
void SoundManager::PlayShootBall() {
  PlayFX(shootball);
}
void SoundManager::PlayDropBox() {
  PlayFX(dropBox);
}
void SoundManager::PlayCustomAudio(std::shared_ptr<engine::AudioClip> audioClip) {
  PlayFX(audioClip);
}

void SoundManager::Describe(engine::TypeDescriptor<SoundManager>& d) {
  // Only this source is marked required; a clip left unset just makes its effect silent, through
  // the null check in PlayFX.
  d.Field("audioFX", &SoundManager::audioFX).Required();
  d.Field("audioFX1", &SoundManager::audioFX1);
  d.Field("click", &SoundManager::click);
  d.Field("colectCube", &SoundManager::colectCube);
  d.Field("dropCube", &SoundManager::dropCube);
  d.Field("magnet", &SoundManager::magnet);
  d.Field("win", &SoundManager::win);
  d.Field("lose", &SoundManager::lose);
  d.Field("checkPoint", &SoundManager::checkPoint);
  d.Field("coin", &SoundManager::coin);
  d.Field("shootball", &SoundManager::shootball);
  d.Field("dropBox", &SoundManager::dropBox);
}

}  // namespace stackrunner
