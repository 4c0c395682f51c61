#pragma once
/// PanelWin: the dialog shown when a run reaches the end of the track ("UI/PanelWin").
///
/// On opening it plays the win sound, credits the run's coins times the finish multiplier at
/// once, offers three times the coins for a rewarded video, moves the skin progress bar by 25
/// points (a full bar offers the lowest-numbered skin not owned for another video) and reports
/// the level-pass events. Leaving advances the level and posts BackHome; the panel then
/// destroys itself. The leave button stays hidden for the first 2 s.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace stackrunner {

class PanelWin : public engine::Component {
 public:
  const char* TypeName() const override { return "PanelWin"; }

  /// Real seconds the leave button stays hidden after opening.
  static constexpr float kNoThankDelay = 2.f;
  /// Real seconds between the granted bonus and the automatic leave.
  static constexpr float kLeaveAfterBonus = 1.5f;
  /// Game seconds per percentage point of the skin bar.
  static constexpr float kBarStepSeconds = 0.05f;
  /// Points the skin bar moves per win.
  static constexpr int kBarPointsPerWin = 25;
  /// Real seconds between a full bar and the skin offer.
  static constexpr float kOfferDelay = 0.3f;
  /// The bonus multiplies the run's coins by this.
  static constexpr int kBonusFactor = 3;
  /// Suffix of the bonus label after the coin count (a blank, Coins, two blanks, X3).
  static constexpr const char* kCoinXSuffix = " Coins  X3";
  /// Notice once the offered skin was got.
  static constexpr const char* kTextReceived = "Received";
  /// Toast once the offered skin was got.
  static constexpr const char* kTextNewSkin = "Congratulations, you got the new skin!!!";

  // --- editor data (references into the template), in declaration order ---
  engine::Ref<engine::Button> BtnGetX3;    ///< the triple bonus, paid by a video
  engine::Ref<engine::Button> BtnNoThank;  ///< decline and continue
  engine::Ref<engine::Text> txtCoinNum;    ///< coins of the run
  engine::Ref<engine::Text> txtCoinX;      ///< label of the bonus offer ("12 Coins  X3")
  engine::Ref<engine::Text> txtXnumber;    ///< the finish multiplier ("X5")
  int x = 0;                               ///< finish multiplier, from Xnumber
  int Coin = 0;                            ///< coins of the run, from coinsHasGot
  int c = 0;  ///< balance after the multiplied reward (written, never read)
  /// Holds the coin flight; inactive in the template, shown when the bonus is granted.
  engine::Ref<engine::GameObject> CoinEffect;
  engine::Ref<engine::GameObject> GLoadCube;  ///< the progress group: bar and percentage
  engine::Ref<engine::GameObject> GGetCube;   ///< shown when the bar is full or all owned
  engine::Ref<engine::Text> txtLoadPercent;   ///< "25%"
  engine::Ref<engine::Image> imgLoadPercent;  ///< the bar (fill amount 0..1)
  engine::Ref<engine::Image> imgCubePreview;  ///< the skin on offer, or coming soon
  engine::Ref<engine::Button> btnGetCube;     ///< get the offered skin by video
  /// Notice shown when every skin is owned, and "Received" after the offer was taken; its
  /// Text is on the object itself or below it.
  engine::Ref<engine::GameObject> txtComingsoon;
  /// Preview sprite per skin number (index as in "SkinOwn").
  std::vector<std::string> spritesSkin;
  std::string spriteComingSoon;  ///< sprite shown when every skin is owned
  int curIndexSkin = 0;          ///< skin number the bar progresses towards
  int mark = 0;                  ///< percentage at which this win's bar stops

  /// Shows the run's coins and multiplier and credits the multiplied reward.
  void SetXreward();
  /// Handler of BtnGetX3: requests a video whose completion is SetX3.
  void ClickGetX3();
  /// Grants the triple bonus; leaves 1.5 s later.
  void SetX3();
  /// Handler of BtnNoThank: advances the level, posts BackHome, closes. Runs once.
  void ClickNoThank();
  /// Picks the skin on offer and starts the bar (or shows that every skin is owned).
  void PlayLoadCube();
  /// Starts one bar step: after 0.05 game seconds, percentage `curPercent` + 1.
  void _PlayLoadCube(int index, int curPercent);
  /// Shows the offer of skin `index`.
  void LoadRandomCube(int index);
  /// Handler of btnGetCube: requests a video whose completion is GetSkin.
  void GetSkinClick();
  /// Grants the skin on offer (owned, not worn) and resets the progress.
  void GetSkin();
  /// Destroys the panel's object.
  void ClosePanel();
  /// Credits `coins` to the saved balance and posts UpdateCoin; returns the new balance.
  int CreditGold(int coins);

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<PanelWin>& d);

  /// Opening: sound, bindings, hidden leave button, reward, bar, analytics.
  void Start() override;

 private:
  engine::Routine BarStep(int index, int curPercent);
};

}  // namespace stackrunner
