/*
 * Decides whether widgets may respond by climbing from the object through its parents until an
 * enabled group refuses or cuts off the groups above.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const Transform* t = object.GetTransform(); t != nullptr; t = t->Parent()) {
    bool stop = false;
    for (const auto& c : t->GetGameObject()->Components()) {
      if (!c->HasRole(ComponentRole::CanvasGroup) || !c->Enabled()) continue;
      const auto* group = static_cast<const CanvasGroup*>(c.get());
      if (!group->interactable) return false;
      // The object's remaining groups are still checked before the climb stops.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

}  // namespace engine
