#pragma once
/// SoundBank: the game's sounds, synthesised in code (we ship no sample files) and registered
/// by name in the engine's clip library, so scenes and templates name their clips ("Click",
/// "Coin1"...). Effects are short, soft-edged tones; the music is a 32-second loop. A clip's
/// samples are synthesised when first read (a headless run never reads them), or all at
/// once by Prepare.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace stackrunner {

class SoundBank {
 public:
  // Clip names as content refers to them.
  static constexpr const char* kClick = "Sounds/Click";
  static constexpr const char* kCollectCube1 = "Sounds/CollectCube1";
  static constexpr const char* kCollectCube2 = "Sounds/CollectCube2";
  static constexpr const char* kCollectCube3 = "Sounds/CollectCube3";
  static constexpr const char* kDropCube = "Sounds/DropCube";
  static constexpr const char* kMagnet = "Sounds/Magnet";
  static constexpr const char* kCheckPoint = "Sounds/CheckPoint";
  static constexpr const char* kWin = "Sounds/Win";
  static constexpr const char* kLose = "Sounds/Lose";
  static constexpr const char* kCoin1 = "Sounds/Coin1";
  static constexpr const char* kCoin2 = "Sounds/Coin2";
  static constexpr const char* kShootBall = "Sounds/ShootBall";
  static constexpr const char* kDropBox = "Sounds/DropBox";
  static constexpr const char* kMusic = "Sounds/Music";

  /// Seconds of the looping music track.
  static constexpr float kMusicSeconds = 32.f;

  /// Every clip name the bank makes, effects first, the music last.
  static const std::vector<std::string>& Names();
  /// Synthesises the clip `name` (a new clip on every call); nullptr for an unknown name.
  static std::shared_ptr<engine::AudioClip> Build(const std::string& name);
  /// Adds every clip of the bank to the engine's shared clip library under its name. The
  /// clips are made once per process and reused, each synthesised the first time its samples
  /// are read (lengths are known at once); calling again re-adds any that the library lost
  /// (e.g. after Clear).
  static void Register();
  /// Registers the clips and synthesises every one not made yet, so that playing them later
  /// costs nothing (the players with sound call it before the first frame).
  static void Prepare();
};

}  // namespace stackrunner
