// PlayerMoverment::ShootBall: the runner fires a ball (the shoot button posts ShootBall).
//
// The ball starts at the body (`human`) with no rotation, as a child of the runner's map. A runner
// carrying 4 or more cubes stands so high that the ball starts at a fixed height instead: the
// trail's local height plus 4.5, keeping the body's x and z. The ball gets an impulse of 20 along
// the heading (sttRun 0 +z, 1 +x, -1 -x, anything else -z); the ball template decides its mass, so
// its speed. The ball count is not looked at here: the shoot button checks and lowers it before it
// posts the event.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/audio/SoundManager.h"
#include "game/runner/PlayerMoverment.h"
#include "game/track/Ball.h"

namespace stackrunner {
namespace {

// The way a ball flies for heading code `sttRun`: the two -z codes (2, -2) and any code
// outside the table fly along -z.
glm::vec3 BallDirection(float sttRun) {
  if (sttRun == 0.f) return {0.f, 0.f, 1.f};
  if (sttRun == 1.f) return {1.f, 0.f, 0.f};
  if (sttRun == -1.f) return {-1.f, 0.f, 0.f};
  return {0.f, 0.f, -1.f};
}

}  // namespace

void PlayerMoverment::ShootBall() {
  engine::Transform* from = GetTransform();
  if (engine::GameObject* body = human.Get()) {
    from = body->GetTransform();
  } else {
    engine::Log::Error("PlayerMoverment: [" + GetGameObject()->Name() +
                       "] human is not set, firing the ball from the runner's position");
  }
  glm::vec3 position = from->Position();
  // The ball belongs to the map the runner is on (the root of the runner's tree), so that a
  // rebuild of the map takes a ball still in flight with it: at the world's root it flew on
  // into the rebuilt map and broke one of its boxes. A runner that is a root itself (no map)
  // fires it at the root.
  engine::Transform* root = GetTransform()->Root();
  engine::Transform* map = root != GetTransform() ? root : nullptr;
  engine::GameObject* shot = engine::Resources::Instantiate(kBallTemplatePath, map, position,
                                                            glm::quat(1.f, 0.f, 0.f, 0.f));
  if (shot == nullptr) return;  // the loader has logged the missing template
  ball = shot;

  if (static_cast<int>(cubeList.size()) >= kBallHighCubeCount) {
    if (engine::GameObject* trail = Trail.Get())
      position.y = trail->GetTransform()->LocalPosition().y + kBallHeightAboveTrail;
    shot->GetTransform()->SetPosition(position);
  }

  engine::Rigidbody* body = nullptr;
  if (const Ball* behaviour = shot->GetComponent<Ball>()) body = behaviour->rigidbd.Get();
  if (body == nullptr) body = shot->GetComponent<engine::Rigidbody>();
  if (body != nullptr) {
    body->AddForce(BallDirection(sttRun) * kBallImpulse, engine::ForceMode::Impulse);
  } else {
    engine::Log::Error(std::string("PlayerMoverment: [") + kBallTemplatePath +
                       "] the ball has no Rigidbody, it stays where it was made");
  }

  if (SoundManager::instance.IsLive()) SoundManager::instance->PlayShootBall();
}

}  // namespace stackrunner
