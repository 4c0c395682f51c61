#include "game/track/Obstacle.h"

#include <cmath>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/Transform.h"

namespace stackrunner {

int Obstacle::LevelCubeFor(float worldY) {
  // A truncating cast, then C++'s remainder (which keeps the sign of the dividend).
  return static_cast<int>(std::trunc(worldY)) % 10;
}

void Obstacle::UpdateLevelCube() {
  levelCube = LevelCubeFor(GetTransform()->Position().y);
}

void Obstacle::Describe(engine::TypeDescriptor<Obstacle>& d) {
  d.Field("levelCube", &Obstacle::levelCube);
}

}  // namespace stackrunner
