/*
 * Chains two local-position tweens per coin: Start hands each live coin to MoveCoin, the end of
 * the first tween starts the second, and the end of the second deactivates the coin. The steps
 * share only captured Refs, checked again before use, so a coin destroyed midway ends its own
 * chain. WorldToCanvasPosition is a static helper outside this chain.
 */
#include "game/ui/CoinEffect.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiProjection.h"

namespace stackrunner {

void CoinEffect::Start() {
  for (const engine::Ref<engine::GameObject>& coin : Coins) {
    if (engine::GameObject* g = coin.Get()) MoveCoin(g);
  }
}

void CoinEffect::MoveCoin(engine::GameObject* g) {
  engine::Transform* transform = g->GetTransform();
  // Read before the jump to `startPos` overwrites it, since this place is where the burst ends.
  // Without a live `startPos` the coin begins the burst already at its end point.
  const glm::vec3 placed = transform->LocalPosition();
  if (const engine::Transform* start = startPos.Get())
    transform->SetLocalPosition(start->LocalPosition());
  engine::Ref<engine::GameObject> coin(g);
  engine::Ref<engine::GameObject> target = TargetPos;
  engine::Tween::MoveLocal(transform, placed, kBurstSeconds)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(true)
      .OnComplete([coin, target] {
        engine::GameObject* c = coin.Get();
        if (c == nullptr) return;
        // The target's place as it is now, at the end of the burst.
        const glm::vec3 to = target.IsLive() ? target->GetTransform()->LocalPosition()
                                             : c->GetTransform()->LocalPosition();
        // With no live target `to` is the coin's own place, so it stays there for the drawn time
        // and is then hidden all the same.
        engine::Tween::MoveLocal(c->GetTransform(), to,
                                 engine::Random::Range(kFlyMinSeconds, kFlyMaxSeconds))
            .SetEase(engine::Ease::OutQuad)
            .SetUpdate(true)
            .OnComplete([coin] {
              if (engine::GameObject* done = coin.Get()) done->SetActive(false);
            });
      });
}

glm::vec2 CoinEffect::WorldToCanvasPosition(engine::RectTransform* canvasRect,
                                            const glm::vec3& position) {
  const engine::Camera* camera = engine::Camera::Main();
  // Both checks return (0, 0), which a caller cannot tell from a real result at the local origin.
  if (canvasRect == nullptr || camera == nullptr) return glm::vec2(0.f);
  const engine::Canvas* canvas = canvasRect->RootCanvas();
  if (canvas == nullptr) return glm::vec2(0.f);
  const glm::vec3 screen = engine::UiProjection::WorldToScreen(*camera, position, *canvas);
  return engine::UiProjection::ScreenToLocal(*canvasRect, glm::vec2(screen));
}

void CoinEffect::Describe(engine::TypeDescriptor<CoinEffect>& d) {
  d.Field("TargetPos", &CoinEffect::TargetPos);
  d.Field("Coins", &CoinEffect::Coins);
  d.Field("startPos", &CoinEffect::startPos);
}

}  // namespace stackrunner
