#pragma once
/// Obstacle: marks a box of a wall (tagged "Obstacle"). A wall acts through its tag and its
/// collider; nothing reads `levelCube` while the game runs. The level tools fill it in when
/// they build a map: the row of the box in its wall.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeDescriptor;
}

namespace stackrunner {

class Obstacle : public engine::Component {
 public:
  const char* TypeName() const override { return "Obstacle"; }

  /// Editor: the box's row in its wall (see LevelCubeFor).
  int levelCube = 0;

  /// The row of a box at world height `worldY` (world units): its whole part, cut towards
  /// zero, modulo 10 (negative below 0, as the remainder of a truncating division).
  static int LevelCubeFor(float worldY);
  /// Sets levelCube from the box's world height now (for the level tools).
  void UpdateLevelCube();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<Obstacle>& d);
};

}  // namespace stackrunner
