#pragma once
/// SoundManager: plays the game's short effects as one-shot sounds on one effect source, at
/// the volume saved under "SoundVolume" (1.0 when absent). Other components reach it through
/// `instance` after checking IsLive(); with no live instance nothing plays.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class AudioSource;
}  // namespace engine

namespace stackrunner {

class SoundManager : public engine::Component {
 public:
  const char* TypeName() const override { return "SoundManager"; }

  /// The live sound player: the first SoundManager to start.
  static inline engine::InstanceSlot<SoundManager> instance;

  // Editor data.
  /// Plays every effect; buttons with a clip of their own play it here too.
  engine::Ref<engine::AudioSource> audioFX;
  /// Second effect source: gets the same volume, nothing plays on it here.
  engine::Ref<engine::AudioSource> audioFX1;
  std::shared_ptr<engine::AudioClip> click;                    ///< button press
  std::vector<std::shared_ptr<engine::AudioClip>> colectCube;  ///< cube picked up, 3 or more
  std::shared_ptr<engine::AudioClip> dropCube;                 ///< cube lost
  std::shared_ptr<engine::AudioClip> magnet;                   ///< magnet picked up
  std::shared_ptr<engine::AudioClip> win;                      ///< run won
  std::shared_ptr<engine::AudioClip> lose;                     ///< run lost
  std::shared_ptr<engine::AudioClip> checkPoint;               ///< checkpoint flag raised
  std::vector<std::shared_ptr<engine::AudioClip>> coin;        ///< coin picked up, 2 or more
  std::shared_ptr<engine::AudioClip> shootball;                ///< ball fired
  std::shared_ptr<engine::AudioClip> dropBox;                  ///< box broken by a ball

  void PlayClick();
  /// One of the first three colectCube clips, drawn at random on every call.
  void PlayCollectCube();
  void PlayDropCube();
  void PlayMagnet();
  void PlayCheckPoint();
  void PlayWin();
  void PlayLose();
  /// One of the first two coin clips, drawn at random on every call.
  void PlayCoin();
  void PlayShootBall();
  void PlayDropBox();
  /// Plays `audioClip` as a one-shot on audioFX.
  void PlayCustomAudio(std::shared_ptr<engine::AudioClip> audioClip);

  /// Reads "SoundVolume" (1.0 when absent) and gives it to audioFX1 and audioFX.
  void SetVolume();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<SoundManager>& d);

  /// Becomes `instance` when none is live, then SetVolume.
  void Start() override;

 private:
  void PlayFX(const std::shared_ptr<engine::AudioClip>& clip);
  void PlayRandom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, int choices,
                  const char* field);
};

}  // namespace stackrunner
