// PlayerMoverment::SetSkinCube: dresses the runner in a skin (the skin shop posts SetSkin;
// the runner also calls it once when it is created, with the saved "CurrentSkin").
//
// Skin i is entry i of three editor arrays: SkinObject (a decoration on the runner, shown only
// with that skin; an empty entry is a skin without decoration), skinMaterial (the body's
// material) and skinColorTrail (the trail's colour at the runner; the trail shades to white
// towards its tail and stays opaque). A skin number outside SkinObject hides every
// decoration and leaves the body and the trail as they were. Arrays shorter than SkinObject
// are a content mistake: the missing look is logged and the old one kept.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/graphics/Gradient.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/platform/Log.h"
#include "game/runner/PlayerMoverment.h"

namespace stackrunner {

void PlayerMoverment::SetSkinCube(int skinNum) {
  for (size_t i = 0; i < SkinObject.size(); ++i) {
    engine::GameObject* decoration = SkinObject[i].Get();
    if (static_cast<int>(i) != skinNum) {
      if (decoration != nullptr) decoration->SetActive(false);
      continue;
    }
    if (decoration != nullptr) decoration->SetActive(true);

    const std::string runner = GetGameObject()->Name();
    if (engine::GameObject* body = human.Get()) {
      if (i >= skinMaterial.size()) {
        engine::Log::Error("PlayerMoverment: [" + runner + "] skinMaterial has no entry " +
                           std::to_string(i) + ", keeping the body's material");
      } else if (engine::MeshRenderer* renderer = body->GetComponent<engine::MeshRenderer>()) {
        // A null entry (a material name content did not know, already reported) keeps the old.
        if (skinMaterial[i] != nullptr) renderer->SetMaterial(skinMaterial[i]);
      }
    }

    if (engine::GameObject* trailObject = Trail.Get()) {
      if (i >= skinColorTrail.size()) {
        engine::Log::Error("PlayerMoverment: [" + runner + "] skinColorTrail has no entry " +
                           std::to_string(i) + ", keeping the trail's colours");
      } else if (engine::TrailRenderer* trail =
                     trailObject->GetComponent<engine::TrailRenderer>()) {
        const engine::Color32& head = skinColorTrail[i];
        engine::Gradient gradient = trail->colorGradient;
        gradient.SetKeys({{glm::vec3(head.r, head.g, head.b) / 255.f, 0.f}, {glm::vec3(1.f), 1.f}},
                         {{1.f, 0.f}, {1.f, 1.f}});
        trail->colorGradient = gradient;
      }
    }
  }
}

}  // namespace stackrunner
