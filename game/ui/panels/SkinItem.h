#pragma once
/// SkinItem: one skin of the skin shop. It shows a lock while the skin is not owned and the
/// shop's "chosen" or "normal" background; a tap on an owned skin chooses it, a tap on a locked
/// one asks for a rewarded video whose completion unlocks it in the shop.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace stackrunner {

class PanelSkin;

class SkinItem : public engine::Component {
 public:
  const char* TypeName() const override { return "SkinItem"; }

  // --- editor data, in declaration order (isLock and isChoose are set by the shop) ---
  int index = 0;          ///< the item's skin number
  bool isLock = true;     ///< the skin is not owned (locked until the shop says otherwise)
  bool isChoose = false;  ///< set when the player chooses it; not read
  engine::Ref<engine::Image> imgbg;         ///< the item's background
  engine::Ref<engine::GameObject> imgLock;  ///< lock picture, shown while locked
  engine::Ref<PanelSkin> panelSkin;         ///< the shop that owns the item
  engine::Ref<engine::Button> btnSkin;      ///< the item's button

  /// Sets the state: locked or not (the lock shown exactly when locked) and the background.
  void SetStt(bool _isLock, const std::string& imageBg);
  /// Handler of btnSkin: a locked skin asks for a video, an owned one is chosen.
  void OnClickButton();
  /// Completion of the item's video: the shop unlocks skin `index`.
  void UnlockSkin();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<SkinItem>& d);

  /// Binds btnSkin.
  void Start() override;
};

}  // namespace stackrunner
