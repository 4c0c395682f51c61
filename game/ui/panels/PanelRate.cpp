// PanelRate: the rating dialog.
//
// SetStar(index): StarNum = index + 1; stars 0..index on, the rest off; index >= 3 shows the
// confirm button (interactable) and the high message and hides the form button; index <= 2
// hides confirm, shows the form button and the low message. Confirm with 4 or 5 stars opens
// the store page and closes; with fewer it swaps the star view for the form.
// Store page: "market://details?id=" + the package id; a device that cannot open that address
// (desktop, browser) gets the same page on the web instead.

#include "game/ui/panels/PanelRate.h"

#include <string>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/services/SocialEventService.h"
#include "game/ui/panels/PanelWidgets.h"

namespace stackrunner {

void PanelRate::Start() {
  panel::Bind(btnClose, this, &PanelRate::ClosePanel);
  panel::Bind(btnClose1, this, &PanelRate::ClosePanel);
  panel::Bind(btnConfirm, this, &PanelRate::Confirm);
  panel::Bind(btnShowSendFB, this, &PanelRate::ShowSendFB);
  panel::Bind(btnSendFeedBack, this, &PanelRate::SendMessageFeedBack);
  // The position in ImgbtnStar is the rating, so a gap must not shift the others: if entry 2 has
  // no image, or no Button on the image's object, it is skipped and entry 3 still calls
  // SetStar(3). The lambda copies index because the loop counter does not outlive the loop.
  for (size_t i = 0; i < ImgbtnStar.size(); ++i) {
    engine::Image* star = ImgbtnStar[i].Get();
    engine::Button* button = star != nullptr ? star->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) continue;
    const int index = static_cast<int>(i);
    button->onClick.AddListener(this, [this, index] { SetStar(index); });
  }
  if (engine::InputField* field = FieldFeedBack.Get()) {
    // The template may only be stricter than the constant: a limit of 200 stays, while 900, 0 or a
    // negative value becomes 500.
    if (field->characterLimit <= 0 || field->characterLimit > kFeedbackLimit)
      field->characterLimit = kFeedbackLimit;
  }

  for (const engine::Ref<engine::Image>& star : ImgbtnStar)
    if (engine::Image* s = star.Get()) s->sprite = spriteStarOff;
  panel::ShowObjectOf(btnConfirm, true);
  // Visibility and interactable are separate states: the button can be seen from the start, but
  // takes no press until SetStar enables it for a high enough rating.
  if (engine::Button* confirm = btnConfirm.Get()) confirm->interactable = false;
  panel::ShowObjectOf(btnShowSendFB, false);
}

// Repaints the whole row each time, so a rating can be lowered as well as raised: after five
// stars, index 1 sets StarNum to 2, leaves entries 0 and 1 on and turns 2 to 4 off.
void PanelRate::SetStar(int index) {
  StarNum = index + 1;
  for (size_t i = 0; i < ImgbtnStar.size(); ++i)
    if (engine::Image* s = ImgbtnStar[i].Get())
      s->sprite = static_cast<int>(i) <= index ? spriteStarOn : spriteStarOff;

  if (StarNum >= kStoreStars) {
    panel::ShowObjectOf(btnConfirm, true);
    if (engine::Button* confirm = btnConfirm.Get()) confirm->interactable = true;
    panel::ShowObjectOf(btnShowSendFB, false);
    panel::SetText(txtContent, kTextHigh);
  } else {
    panel::ShowObjectOf(btnConfirm, false);
    panel::ShowObjectOf(btnShowSendFB, true);
    panel::SetText(txtContent, kTextLow);
  }
}

void PanelRate::Confirm() {
  if (StarNum >= kStoreStars) {
    // OpenStorePage reports no result, so the panel closes even when no page could be opened.
    OpenStorePage();
    ClosePanel();
  } else {
    panel::Show(RateStar, false);
    panel::Show(SendFeedBack, true);
  }
}

void PanelRate::ShowSendFB() {
  panel::Show(SendFeedBack, true);
}

void PanelRate::SendMessageFeedBack() {
  const engine::InputField* field = FieldFeedBack.Get();
  // Returns before ClosePanel, so the form stays open and the player can still type something.
  if (field == nullptr || field->GetText().empty()) return;
  // Without a live service the text goes nowhere, yet the panel still closes. The text is cut to
  // kFeedbackLimit here too, so the limit on what is sent does not depend on the input field's own
  // setting.
  if (SocialEventService::Instance.IsLive())
    SocialEventService::Instance->SendFeedBack(
        std::string(engine::Utf8Prefix(field->GetText(), kFeedbackLimit)));
  ClosePanel();
}

void PanelRate::ClosePanel() {
  panel::Show(SendFeedBack, false);
  panel::Show(RateStar, true);
  engine::Object::Destroy(GetGameObject());
}

std::string PanelRate::StoreAddress() {
  const std::string id = engine::Settings::GetString(kPackageIdSetting);
  if (id.empty()) {
    engine::Log::Error(std::string("PanelRate: [settings.json] ") + kPackageIdSetting +
                       " is missing, not opening the store page");
    return {};
  }
  return kStoreAddress + id;
}

void PanelRate::OpenStorePage() {
  const std::string address = StoreAddress();
  if (address.empty()) return;
  if (engine::Platform::OpenURL(address)) return;
  // Reads the setting again because address already carries the market prefix. The id was present
  // a moment ago, or the empty check above would have returned.
  engine::Platform::OpenURL(kStoreWebAddress + engine::Settings::GetString(kPackageIdSetting));
}

void PanelRate::Describe(engine::TypeDescriptor<PanelRate>& d) {
  // Each string matches its member's name, and the order follows the editor data in the header;
  // keep the two in step when adding a field.
  d.Field("btnClose", &PanelRate::btnClose);
  d.Field("btnClose1", &PanelRate::btnClose1);
  d.Field("btnConfirm", &PanelRate::btnConfirm);
  d.Field("btnShowSendFB", &PanelRate::btnShowSendFB);
  d.Field("spriteStarOff", &PanelRate::spriteStarOff);
  d.Field("spriteStarOn", &PanelRate::spriteStarOn);
  d.Field("StarNum", &PanelRate::StarNum);
  d.Field("ImgbtnStar", &PanelRate::ImgbtnStar);
  d.Field("RateStar", &PanelRate::RateStar);
  d.Field("SendFeedBack", &PanelRate::SendFeedBack);
  d.Field("FieldFeedBack", &PanelRate::FieldFeedBack);
  d.Field("txtContent", &PanelRate::txtContent);
  d.Field("btnSendFeedBack", &PanelRate::btnSendFeedBack);
}

}  // namespace stackrunner
