/*
 * Routes taps on one shop entry to the shop panel. An owned skin goes straight to its ChooseSkin,
 * while a locked one goes through a video request whose completion calls its UnlockSkin. The
 * choice depends on isLock, which SetStt keeps in step with the lock picture.
 */
#include "game/ui/panels/SkinItem.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/panels/PanelSkin.h"
#include "game/ui/panels/PanelWidgets.h"

namespace stackrunner {

void SkinItem::Start() {
  panel::Bind(btnSkin, this, &SkinItem::OnClickButton);
}

void SkinItem::SetStt(bool _isLock, const std::string& imageBg) {
  isLock = _isLock;
  panel::Show(imgLock, _isLock);
  if (engine::Image* bg = imgbg.Get()) bg->sprite = imageBg;
}

void SkinItem::OnClickButton() {
  if (isLock) {
    panel::RequestVideo(this, &SkinItem::UnlockSkin);
    return;
  }
  isChoose = true;
  if (panelSkin.IsLive()) panelSkin->ChooseSkin(index);
}

void SkinItem::UnlockSkin() {
  // Leaves isLock as it is: the entry counts as locked until SetStt is called with false.
  if (panelSkin.IsLive()) panelSkin->UnlockSkin(index);
}

void SkinItem::Describe(engine::TypeDescriptor<SkinItem>& d) {
  d.Field("index", &SkinItem::index).Range(0.0, 1000.0);
  d.Field("isLock", &SkinItem::isLock);
  d.Field("isChoose", &SkinItem::isChoose);
  d.Field("imgbg", &SkinItem::imgbg);
  d.Field("imgLock", &SkinItem::imgLock);
  d.Field("panelSkin", &SkinItem::panelSkin);
  d.Field("btnSkin", &SkinItem::btnSkin);
}

}  // namespace stackrunner
