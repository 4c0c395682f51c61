#pragma once
/// PanelRate: asks for a rating of one to five stars ("UI/PanelRate"). Four or five stars
/// lead to the store's page of the app; one to three stars to a feedback form whose text
/// (at most 500 characters) goes to the social analytics service as "UserFeedBack". Nothing
/// is saved; the panel destroys itself when closed, so every opening starts from no stars.
///
/// Our templates hold no event bindings, so the panel binds what the template would: the
/// button on the object of each ImgbtnStar image to SetStar with its index, and
/// btnSendFeedBack to SendMessageFeedBack.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace stackrunner {

class PanelRate : public engine::Component {
 public:
  const char* TypeName() const override { return "PanelRate"; }

  /// Stars from which the rating goes to the store page.
  static constexpr int kStoreStars = 4;
  /// Longest feedback text, characters.
  static constexpr int kFeedbackLimit = 500;
  /// The store's details page; the package id (setting "storePackageId") follows.
  static constexpr const char* kStoreAddress = "market://details?id=";
  /// The same page on the web, opened when the device has no store app for the address above.
  static constexpr const char* kStoreWebAddress = "https://play.google.com/store/apps/details?id=";
  /// The setting that holds the app's package id.
  static constexpr const char* kPackageIdSetting = "storePackageId";
  static constexpr const char* kTextHigh = "Awesome! Let's do it!";
  static constexpr const char* kTextLow = "That's bad. Would you like to give us some feed back";

  // --- editor data, in declaration order ---
  engine::Ref<engine::Button> btnClose;       ///< close
  engine::Ref<engine::Button> btnClose1;      ///< a second close button
  engine::Ref<engine::Button> btnConfirm;     ///< confirm the rating
  engine::Ref<engine::Button> btnShowSendFB;  ///< open the feedback form
  std::string spriteStarOff;                  ///< sprite of an unselected star
  std::string spriteStarOn;                   ///< sprite of a selected star
  int StarNum = 0;                            ///< stars chosen, 1..5; 0 before a press
  /// The star buttons' pictures, star 1 first (5 of them).
  std::vector<engine::Ref<engine::Image>> ImgbtnStar;
  engine::Ref<engine::GameObject> RateStar;       ///< the star view
  engine::Ref<engine::GameObject> SendFeedBack;   ///< the feedback form
  engine::Ref<engine::InputField> FieldFeedBack;  ///< the feedback text
  engine::Ref<engine::Text> txtContent;           ///< message line under the stars
  engine::Ref<engine::Button> btnSendFeedBack;    ///< the form's send button

  /// The star with zero-based `index` (0..4) was pressed.
  void SetStar(int index);
  /// Handler of btnConfirm: the store page (4 or 5 stars) or the feedback form.
  void Confirm();
  /// Handler of btnShowSendFB: shows the feedback form (the stars stay visible).
  void ShowSendFB();
  /// Sends a non-empty feedback text and closes; an empty text does nothing.
  void SendMessageFeedBack();
  /// Handler of the close buttons: back to the star view, then the panel is destroyed.
  void ClosePanel();

  /// The store address for the package id in the settings; empty (logged) without one.
  static std::string StoreAddress();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<PanelRate>& d);

  /// Opening: bindings, all stars off, confirm shown but not interactable, no form button.
  void Start() override;

 private:
  void OpenStorePage();
};

}  // namespace stackrunner
