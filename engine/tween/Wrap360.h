#pragma once
/// Wrap360: an angle in degrees brought into one turn, as std::fmod(degrees, 360) does, to the
/// bit (the sign of `degrees` kept, a zero's included), without the library call on the
/// rotation tweens' path (an endless spin counts up by a turn every loop).

#include <cmath>

namespace engine {

/// std::fmod(degrees, 360.0), the same double. Inside a turn the angle is answered unchanged.
/// Beyond it, for 256 <= |d| < 2^50: with n whole turns, |d| - 360 n is a multiple of the ulp
/// of |d| less than 720 away from 0, which a double holds exactly, so each subtraction is
/// exact and the remainder is fmod's. Larger values, infinities and NaN go to std::fmod.
inline double Wrap360(double degrees) {
  const double d = std::abs(degrees);
  if (d < 360.0) return degrees;
  if (!(d < 0x1p50)) return std::fmod(degrees, 360.0);
  double r = d - std::floor(d / 360.0) * 360.0;
  if (r < 0.0) r += 360.0;
  if (r >= 360.0) r -= 360.0;
  return std::copysign(r, degrees);
}

}  // namespace engine
