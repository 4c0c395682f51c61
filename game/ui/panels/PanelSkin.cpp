// PanelSkin: the skin shop.
//
// UpdateUI, for each item i (the owned array read as SkinOwnership gives it):
//   i is not the chosen skin: its object hidden; locked = entry i is not 1; normal background;
//   i is the chosen skin and owned: unlocked, choose background, its object shown, material i
//     on the preview cube;
//   i is the chosen skin but not owned: item, object and preview left as they are.
// Entries missing from gameObjectsSkin or materialsSkin are skipped (a content mistake the
// content check shows), never read past their end.

#include "game/ui/panels/PanelSkin.h"

#include <any>
#include <string>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/Extension.h"
#include "game/core/KeySave.h"
#include "game/ui/panels/PanelWidgets.h"
#include "game/ui/panels/SkinItem.h"
#include "game/ui/panels/SkinOwnership.h"

namespace stackrunner {

using engine::Prefs;

void PanelSkin::Start() {
  currentSkinChoose = Prefs::GetInt(KeySave::CurrentSkin, 0);
  panel::Bind(BtnClose, this, &PanelSkin::ClosePanel);
  UpdateUI();
}

void PanelSkin::UpdateUI() {
  panel::SetText(txtCoin, std::to_string(Prefs::GetInt(KeySave::Gold, 0)));
  const std::vector<int32_t> owned = SkinOwnership::Read();
  for (size_t i = 0; i < skinItems.size(); ++i) {
    const int skin = static_cast<int>(i);
    SkinItem* item = skinItems[i].Get();
    engine::GameObject* object = i < gameObjectsSkin.size() ? gameObjectsSkin[i].Get() : nullptr;
    if (skin != currentSkinChoose) {
      if (object != nullptr) object->SetActive(false);
      if (item != nullptr) item->SetStt(!SkinOwnership::IsOwned(owned, skin), spriteNormal);
      continue;
    }
    if (!SkinOwnership::IsOwned(owned, skin)) continue;
    if (item != nullptr) item->SetStt(false, spriteChoose);
    if (object != nullptr) object->SetActive(true);
    if (engine::MeshRenderer* cube = meshRendererCube.Get();
        cube != nullptr && i < materialsSkin.size())
      cube->SetMaterial(materialsSkin[i]);
  }
}

void PanelSkin::ChooseSkin(int skinNum) {
  currentSkinChoose = skinNum;
  Prefs::SetInt(KeySave::CurrentSkin, skinNum);
  Prefs::Save();
  UpdateUI();
  EventDispatcherExtension::PostEvent(this, EventID::SetSkin, std::any(static_cast<int>(skinNum)));
}

void PanelSkin::UnlockSkin(int skinNum) {
  SkinOwnership::Own(skinNum);
  Extension::StartDelayAction(this, kChooseAfterUnlock, true,
                              [this, skinNum] { ChooseSkin(skinNum); });
}

void PanelSkin::ClosePanel() {
  engine::Object::Destroy(GetGameObject());
}

void PanelSkin::Describe(engine::TypeDescriptor<PanelSkin>& d) {
  d.Field("txtCoin", &PanelSkin::txtCoin);
  d.Field("gameObjectsSkin", &PanelSkin::gameObjectsSkin);
  d.Field("meshRendererCube", &PanelSkin::meshRendererCube);
  d.Field("materialsSkin", &PanelSkin::materialsSkin);
  d.Field("currentSkinChoose", &PanelSkin::currentSkinChoose);
  d.Field("skinItems", &PanelSkin::skinItems);
  d.Field("spriteChoose", &PanelSkin::spriteChoose);
  d.Field("spriteNormal", &PanelSkin::spriteNormal);
  d.Field("BtnClose", &PanelSkin::BtnClose);
}

}  // namespace stackrunner
