#include "game/core/EventID.h"

#include <cstdio>

namespace stackrunner {

const char* ToString(EventID id) {
  switch (id) {
    case EventID::None:
      return "None";
    case EventID::AddCube:
      return "AddCube";
    case EventID::Lose:
      return "Lose";
    case EventID::Win:
      return "Win";
    case EventID::UpdateUIGamePlay:
      return "UpdateUIGamePlay";
    case EventID::UpdateCoin:
      return "UpdateCoin";
    case EventID::CheckPoint:
      return "CheckPoint";
    case EventID::UpdateInfoMap:
      return "UpdateInfoMap";
    case EventID::RePlay:
      return "RePlay";
    case EventID::ShowRevival:
      return "ShowRevival";
    case EventID::Revival:
      return "Revival";
    case EventID::ChangeUI:
      return "ChangeUI";
    case EventID::BackHome:
      return "BackHome";
    case EventID::ShowRate:
      return "ShowRate";
    case EventID::ShowTutAddcube:
      return "ShowTutAddcube";
    case EventID::ShowTutShootBall:
      return "ShowTutShootBall";
    case EventID::ShootBall:
      return "ShootBall";
    case EventID::SetSkin:
      return "SetSkin";
  }
  // A value outside the enumeration (a cast from content or a save) reads as its number, as
  // an enum's name does in logs elsewhere. Main thread only, like the bus.
  static char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(id));
  return buffer;
}

}  // namespace stackrunner
