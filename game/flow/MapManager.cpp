/// MapManager: what a map does when it starts.
///
/// 1. Gathering: the first active runner, and every active CheckPoint of the loaded scene,
///    sorted stably by the flag object's sibling index (ties keep the engine's order).
/// 2. totalLenght: the sum of the track path's segment lengths, in order.
/// 3. checkPointLenght: for each CheckPointMark entry m, the sum of segments 0..m (a mark
///    beyond the last segment gives the whole length, a negative one 0). Left empty when the
///    map has no flag or no mark.
/// 4. On a device that is not capable (GameManager::DeviceQuality false) every active object
///    tagged "Background" is deactivated; with no live GameManager nothing is hidden.
/// So the lengths are complete before the controller posts UpdateInfoMap 0.1 s later.

#include "game/flow/MapManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenPath.h"
#include "game/core/KeyTags.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerMoverment.h"

namespace stackrunner {

void MapManager::Start() {
  GetVariableNeeded();
  if (const engine::TweenPath* path = trackPath.Get()) {
    for (float length : path->SegmentLengths()) totalLenght += length;
  } else {
    engine::Log::Error("MapManager: [" + GetGameObject()->Name() +
                       "] no trackPath, using a track length of 0");
  }
  GetCheckPointDistance();
  if (GameManager::instance.IsLive() && !GameManager::instance->DeviceQuality) {
    for (engine::GameObject* scenery :
         engine::GameObject::FindGameObjectsWithTag(KeyTags::Background))
      scenery->SetActive(false);
  }
}

void MapManager::GetVariableNeeded() {
  playerMoverment = engine::Engine::Get().GetWorld().FindObjectOfType<PlayerMoverment>();
  std::vector<CheckPoint*> found = engine::Engine::Get().GetWorld().FindObjectsOfType<CheckPoint>();
  std::stable_sort(found.begin(), found.end(), [](const CheckPoint* a, const CheckPoint* b) {
    return a->GetTransform()->GetSiblingIndex() < b->GetTransform()->GetSiblingIndex();
  });
  checkPoints.assign(found.begin(), found.end());
}

void MapManager::GetCheckPointDistance() {
  if (checkPoints.empty() || CheckPointMark.empty()) return;
  const std::vector<float> segments =
      trackPath.IsLive() ? trackPath->SegmentLengths() : std::vector<float>{};
  for (int mark : CheckPointMark) {
    float distance = 0.f;
    for (int j = 0; j < static_cast<int>(segments.size()) && j <= mark; ++j)
      distance += segments[static_cast<size_t>(j)];
    checkPointLenght.push_back(distance);
  }
}

int MapManager::CheckIndexCheckPoint(const CheckPoint* checkPoint) const {
  if (checkPoint == nullptr) return -1;
  for (size_t i = 0; i < checkPoints.size(); ++i)
    if (checkPoints[i].Get() == checkPoint) return static_cast<int>(i);
  return -1;
}

void MapManager::LoadCheckPoint() {
  if (PlayerMoverment* runner = playerMoverment.Get()) runner->LoadCheckPoint();
}

void MapManager::Describe(engine::TypeDescriptor<MapManager>& d) {
  d.Field("trackPath", &MapManager::trackPath);
  d.Field("CheckPointMark", &MapManager::CheckPointMark);
  d.Field("levelName", &MapManager::levelName);
}

}  // namespace stackrunner
