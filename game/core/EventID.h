#pragma once
/// The run events carried by the bus, with the parameter each post carries.

#include <cstdint>

namespace stackrunner {

/// A run event. Stored as a 32-bit signed integer; the values are fixed (0..17).
enum class EventID : int32_t {
  None = 0,
  AddCube = 1,            ///< no parameter; the screen asks the runner for a cube
  Lose = 2,               ///< no parameter
  Win = 3,                ///< no parameter
  UpdateUIGamePlay = 4,   ///< no parameter
  UpdateCoin = 5,         ///< no parameter
  CheckPoint = 6,         ///< no parameter
  UpdateInfoMap = 7,      ///< no parameter
  RePlay = 8,             ///< no parameter
  ShowRevival = 9,        ///< no parameter
  Revival = 10,           ///< no parameter
  ChangeUI = 11,          ///< bool, always true
  BackHome = 12,          ///< no parameter
  ShowRate = 13,          ///< no parameter
  ShowTutAddcube = 14,    ///< no parameter
  ShowTutShootBall = 15,  ///< no parameter
  ShootBall = 16,         ///< no parameter
  SetSkin = 17,           ///< int: the chosen skin number
};

/// The event's name as written in code ("Win"); the number in decimal for a value outside
/// the enumeration.
const char* ToString(EventID id);

}  // namespace stackrunner
