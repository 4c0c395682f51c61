#pragma once
/// PanelSkin: the skin shop ("UI/PanelSkin"). One SkinItem per skin number shows whether the
/// skin is owned; tapping an owned skin wears it at once (saved as "CurrentSkin", SetSkin
/// posted with the number), tapping a locked one asks for a rewarded video that unlocks it and
/// wears it 0.2 real seconds later. Coins are shown but buy nothing. Closing destroys it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Button;
class GameObject;
class Material;
class MeshRenderer;
class Text;
}  // namespace engine

namespace stackrunner {

class SkinItem;

class PanelSkin : public engine::Component {
 public:
  const char* TypeName() const override { return "PanelSkin"; }

  /// Real seconds between an unlock and wearing the skin.
  static constexpr float kChooseAfterUnlock = 0.2f;

  // --- editor data, in declaration order ---
  engine::Ref<engine::Text> txtCoin;  ///< the coin balance
  /// One object per skin number; only the chosen skin's object is shown.
  std::vector<engine::Ref<engine::GameObject>> gameObjectsSkin;
  engine::Ref<engine::MeshRenderer> meshRendererCube;  ///< the preview cube
  /// One material per skin number, put on the preview cube.
  std::vector<std::shared_ptr<engine::Material>> materialsSkin;
  int currentSkinChoose = 0;  ///< the chosen skin number
  /// One item per skin number, in skin-number order.
  std::vector<engine::Ref<SkinItem>> skinItems;
  std::string spriteChoose;              ///< background sprite of the chosen item
  std::string spriteNormal;              ///< background sprite of every other item
  engine::Ref<engine::Button> BtnClose;  ///< closes the shop

  /// Redraws the coin balance, every item and the preview.
  void UpdateUI();
  /// Makes `skinNum` the chosen skin: saved, redrawn, SetSkin posted.
  void ChooseSkin(int skinNum);
  /// Marks `skinNum` owned (saved at once), then chooses it 0.2 real seconds later.
  void UnlockSkin(int skinNum);
  /// Destroys the shop's object at once.
  void ClosePanel();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<PanelSkin>& d);

  /// Opening: the saved choice, the close button, UpdateUI.
  void Start() override;
};

}  // namespace stackrunner
