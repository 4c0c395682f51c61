/*
 * Turns a body contact with an Obstacle into one PlayerMoverment::Lose call, which then picks the
 * revival offer or the lose event.
 */
#include "game/runner/PlayerCheckLose.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/KeyTags.h"
#include "game/runner/PlayerMoverment.h"

namespace stackrunner {

void PlayerCheckLose::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject()->CompareTag(KeyTags::Obstacle)) return;
  PlayerMoverment* runner = playerMoverment.Get();
  if (lose || runner == nullptr || runner->finish) return;
  // Nothing here clears this, so the volume stays spent even when Lose returns early on a stopped
  // runner.
  lose = true;
  runner->Lose();
}

void PlayerCheckLose::Describe(engine::TypeDescriptor<PlayerCheckLose>& d) {
  d.Field("playerMoverment", &PlayerCheckLose::playerMoverment);
}

}  // namespace stackrunner
