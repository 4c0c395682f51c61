#pragma once
/// PanelLose: the dialog after a lost run ("UI/PanelLose"). It plays the lose sound, reports
/// the failure and offers three ways on: retry (RePlay), skip the level for a rewarded video
/// (NextLevel, then BackHome) and raise the cube upgrade "MaxCubeBonus" by one for a video,
/// up to level 10. It destroys itself when left.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace stackrunner {

class PanelLose : public engine::Component {
 public:
  const char* TypeName() const override { return "PanelLose"; }

  /// Highest cube-upgrade level.
  static constexpr int kMaxUpgradeLevel = 10;
  /// Label of the upgrade button at the highest level.
  static constexpr const char* kTextMaxLevel = "Cube Max Level";
  /// Toast after a granted upgrade.
  static constexpr const char* kTextUpgraded = "Upgrade Cube success!";

  // --- editor data, in declaration order ---
  engine::Ref<engine::Button> BtnUpgradeCube;  ///< raise the upgrade level by video
  engine::Ref<engine::Button> BtnSkip;         ///< skip the level by video
  engine::Ref<engine::Button> BtnReTry;        ///< play the level again
  /// Label of the upgrade button: the template's text, a blank and the next level.
  engine::Ref<engine::Text> txtBtnUpgradeCube;
  engine::Ref<engine::Text> txtBtnUpgradeCube1;  ///< second copy of the same label
  engine::Ref<engine::Text> txtLevelMax;         ///< the current upgrade level
  /// Marker that an upgrade is available; hidden at the highest level.
  engine::Ref<engine::GameObject> imgUpgradeAvaiable;
  engine::Ref<engine::GameObject> imgLevelUpgrade;  ///< upgrade-level picture on the button

  /// Refreshes the upgrade button, its labels and the level.
  void UpdateUI();
  /// Handler of BtnUpgradeCube: requests a video whose completion is UpgradeCube.
  void ClickUpgrade();
  /// "MaxCubeBonus" + 1 (never beyond 10), saved; toast; UpdateUI.
  void UpgradeCube();
  /// Handler of BtnSkip: requests a video whose completion is Skip.
  void ClickSkip();
  /// Advances the level, posts BackHome, closes.
  void Skip();
  /// Handler of BtnReTry: posts RePlay, closes.
  void ClickRetry();
  /// Destroys the panel's object at once.
  void ClosePanel();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<PanelLose>& d);

  /// Opening: sound, bindings, UpdateUI, the level-fail event.
  void Start() override;

 private:
  /// Stops the animation the template put on the upgrade button (its TweenControl), leaving
  /// the button at its resting size.
  void StopUpgradeAnimation();

  std::string labelTemplate_;  // the upgrade label as the template wrote it
};

}  // namespace stackrunner
