#pragma once
/// LevelBar: the current level within its group of five. Levels 5n+1 to 5n+4 are the four
/// numbered points of a group, each drawn passed, current or to come, and the fill grows by
/// a quarter per level; level 5n+5 shows the same four points passed and a full fill. The
/// bar is drawn each time its object becomes active and does not follow the level otherwise.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Image;
class Text;
}  // namespace engine

namespace stackrunner {

class LevelBar : public engine::Component {
 public:
  const char* TypeName() const override { return "LevelBar"; }

  /// Number of numbered points of a group.
  static constexpr int kPointCount = 4;
  /// Entries of `sprLevel`.
  static constexpr int kSpritePassed = 0;
  static constexpr int kSpriteCurrent = 1;
  static constexpr int kSpriteToCome = 2;

  // --- editor data ---
  /// Level numbers of points 0 to 3 (at least 4), in level order.
  std::vector<engine::Ref<engine::Text>> txtLvPoint;
  /// Icons of points 0 to 3 (at least 4), same order.
  std::vector<engine::Ref<engine::Image>> imgLvPoint;
  /// Progress through the group of five.
  engine::Ref<engine::Image> imgFillLevel;
  /// Sprite paths: 0 a passed level, 1 the current level, 2 a level to come (at least 3).
  std::vector<std::string> sprLevel;

  /// Draws the bar for the saved "CurrentLevelUI" (0 when absent).
  void SetLevelBar();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<LevelBar>& d);

  void OnEnable() override;

 private:
  /// Point `k` shows `level` with sprite entry `sprite`.
  void SetPoint(int k, int level, int sprite);
  void SetFill(float amount);
};

}  // namespace stackrunner
