#pragma once
/// MapManager: the component on a map's root. When the map starts it finds the runner and
/// the checkpoint flags, puts the flags in track order (sibling index), measures the track
/// path's total length and the path distance of each checkpoint (read by the road progress
/// bar), and hides the "Background" scenery on devices that are not capable.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class TweenPath;
}  // namespace engine

namespace stackrunner {

class CheckPoint;
class PlayerMoverment;

class MapManager : public engine::Component {
 public:
  const char* TypeName() const override { return "MapManager"; }

  /// The map's flags in track order (gathering step).
  std::vector<engine::Ref<CheckPoint>> checkPoints;
  /// The runner of the map (gathering step).
  engine::Ref<PlayerMoverment> playerMoverment;
  /// Editor: the path drawn along the track.
  engine::Ref<engine::TweenPath> trackPath;
  /// Editor: for each checkpoint, in checkpoint order, the index of the last path segment
  /// that lies before it.
  std::vector<int> CheckPointMark;
  /// Editor: the level's name, shown on the home screen under "LEVEL N" ("" for none).
  std::string levelName;
  /// Total length of the path, world units; complete once Start ran.
  float totalLenght = 0.f;
  /// Path distance of each CheckPointMark entry, world units; complete once Start ran.
  std::vector<float> checkPointLenght;

  /// Gathering step: the first active runner and every active flag, sorted stably by the
  /// flag's sibling index.
  void GetVariableNeeded();
  /// Fills checkPointLenght: for each mark m, the sum of segment lengths 0..m.
  void GetCheckPointDistance();
  /// Position of `checkPoint` in checkPoints; -1 when it is not there.
  int CheckIndexCheckPoint(const CheckPoint* checkPoint) const;
  /// Puts the runner back to the controller's checkpoint snapshot
  /// (PlayerMoverment::LoadCheckPoint); nothing when the map has no runner.
  void LoadCheckPoint();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<MapManager>& d);

  void Start() override;
};

}  // namespace stackrunner
