#pragma once
/// CanvasGroup: fades, disables or lets the pointer through a whole interface subtree.
/// Effects combine down the hierarchy (alphas multiply; one group that says no is enough).

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeDescriptor;

class GameObject;

class CanvasGroup : public Component {
 public:
  static constexpr ComponentRole kRole = ComponentRole::CanvasGroup;
  using RoleClass = CanvasGroup;
  CanvasGroup() { AddRole(kRole); }
  const char* TypeName() const override { return "CanvasGroup"; }
  /// Its content fields (UiContent.cpp).
  static void Describe(TypeDescriptor<CanvasGroup>& d);

  float alpha = 1.f;                ///< multiplies the alpha of every graphic below, 0..1
  bool interactable = true;         ///< false: widgets below do not respond
  bool blocksRaycasts = true;       ///< false: graphics below do not catch the pointer
  bool ignoreParentGroups = false;  ///< groups above this one have no effect below it

  /// Whether the groups on `object` and above let its widgets respond.
  static bool AllowsInteraction(const GameObject& object);
};

}  // namespace engine
