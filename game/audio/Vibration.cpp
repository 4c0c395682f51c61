#include "game/audio/Vibration.h"

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/core/KeySave.h"

namespace stackrunner {

bool Vibration::IsOn() {
  return engine::Prefs::GetInt(KeySave::Vibration, 1) != 0;
}

void Vibration::SetOn(bool on) {
  engine::Prefs::SetInt(KeySave::Vibration, on ? 1 : 0);
  engine::Prefs::Save();
}

const std::vector<int>& Vibration::Pattern(Moment moment) {
  // A tick for a cube, a knock for a wall, a rising double beat for a win, two long
  // buzzes for a loss: each tells itself apart without looking.
  static const std::vector<int> cubeLost = {25};
  static const std::vector<int> wallHit = {60};
  static const std::vector<int> win = {40, 60, 40, 60, 120};
  static const std::vector<int> lose = {250, 90, 250};
  switch (moment) {
    case Moment::CubeLost:
      return cubeLost;
    case Moment::WallHit:
      return wallHit;
    case Moment::Win:
      return win;
    case Moment::Lose:
      break;
  }
  return lose;
}

void Vibration::Play(Moment moment) {
  if (IsOn()) engine::Platform::Vibrate(Pattern(moment));
}

}  // namespace stackrunner
