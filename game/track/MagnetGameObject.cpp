#include "game/track/MagnetGameObject.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/core/KeyTags.h"

namespace stackrunner {

void MagnetGameObject::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* touched = other.GetGameObject();
  if (touched->CompareTag(KeyTags::CollectCube)) MoveCollectCubeToPlayer(touched);
}

void MagnetGameObject::MoveCollectCubeToPlayer(engine::GameObject* cube) {
  engine::Transform* target = player.Get();
  if (cube == nullptr || cube->IsDestroying() || target == nullptr) return;
  // The tweens belong to the cube's transform: they end with the cube (no second move), and
  // not with this field. The completion captures references, not this component.
  engine::Ref<engine::Transform> cubeTransform = cube->GetTransform();
  engine::Ref<engine::Transform> runner = player;
  engine::Tween::Move(cube->GetTransform(), target->Position(), kFirstMoveSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([cubeTransform, runner] {
        engine::Transform* moving = cubeTransform.Get();
        engine::Transform* to = runner.Get();
        // A cube collected (destroyed) this frame is still there until the frame ends.
        if (moving == nullptr || moving->GetGameObject()->IsDestroying() || to == nullptr) return;
        engine::Tween::Move(moving, to->Position(), kSecondMoveSeconds)
            .SetEase(engine::Ease::Linear);
      });
}

void MagnetGameObject::Describe(engine::TypeDescriptor<MagnetGameObject>& d) {
  d.Field("player", &MagnetGameObject::player);
}

}  // namespace stackrunner
