#include "game/flow/CheckPoint.h"

#include <glm/glm.hpp>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/KeyTags.h"

namespace stackrunner {

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
  if (oneTime) return;
  if (!other.GetGameObject()->CompareTag(KeyTags::Player)) return;
  TurnOnFlag();
}

void CheckPoint::TurnOnFlag() {
  if (SoundManager::instance.IsLive()) SoundManager::instance->PlayCheckPoint();
  EventDispatcherExtension::PostEvent(this, EventID::CheckPoint);
  oneTime = true;
  if (engine::ParticleSystem* particles = particleSystemFlag.Get()) particles->Play();
  if (engine::GameObject* flag = FlagParent.Get()) {
    // The Euler angles run straight down to 0 (a flag lying at 270 turns back through 180),
    // as the flag was authored, rather than the short way round.
    engine::Tween::RotateLocal(flag->GetTransform(), glm::vec3(0.f), kRaiseSeconds,
                               engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::OutQuad);
  }
}

void CheckPoint::Describe(engine::TypeDescriptor<CheckPoint>& d) {
  d.Field("FlagParent", &CheckPoint::FlagParent);
  d.Field("particleSystemFlag", &CheckPoint::particleSystemFlag);
}

}  // namespace stackrunner
