// Ball: breaking wall boxes.
//
// Every wait is a delayed action hosted by the ball itself, so destroying the ball drops the
// waits it has not run yet. That is what leaves a second broken box behind as loose debris:
// the destruction 1.2 s after the first hit removes the first box and the ball, and with the
// ball go the second box's own destruction and the ball's other waits.
//
// The ball keeps flying for 0.25 s after its first hit and can break further boxes meanwhile;
// then it stops (kinematic), hides its model and stops touching anything, while its particle
// effect plays on until the ball is destroyed.

#include "game/track/Ball.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/content/Layers.h"
#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/audio/SoundManager.h"
#include "game/core/Extension.h"
#include "game/core/KeyTags.h"

namespace stackrunner {

void Ball::Awake() {
  engine::Ref<engine::GameObject> self = GetGameObject();
  Extension::StartDelayAction(this, kLifetime, false, [self] {
    engine::GameObject* ball = self.Get();
    if (ball != nullptr && ball->ActiveInHierarchy()) engine::Object::Destroy(ball);
  });
}

void Ball::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* touched = other.GetGameObject();
  if (!touched->CompareTag(KeyTags::Obstacle)) return;
  if (touched->Layer() == engine::Layers::NameToLayer(kGroundLayer)) return;
  BreakBox(touched);
}

void Ball::BreakBox(engine::GameObject* g) {
  if (g == nullptr) return;
  if (!isCollision) {
    isCollision = true;
    if (engine::ParticleSystem* effect = _particleSystem.Get()) effect->Play();
    if (SoundManager::instance.IsLive()) SoundManager::instance->PlayDropBox();
    Extension::StartDelayAction(this, kVanishDelay, false, [this] {
      // Runs only while the ball lives (it hosts the wait).
      if (engine::BoxCollider* volume = boxCollider.Get()) volume->SetEnabled(false);
      if (engine::MeshRenderer* model = meshRenderer.Get()) model->SetEnabled(false);
      if (engine::Rigidbody* body = rigidbd.Get()) body->isKinematic = true;
    });
  }

  g->SetTag(KeyTags::BoxBreak);
  // The layer carries the same text as the tag.
  const int brokenLayer = engine::Layers::NameToLayer(KeyTags::BoxBreak);
  if (brokenLayer >= 0) {
    g->SetLayer(brokenLayer);
  } else {
    engine::Log::Error("Ball: [layers.json] no layer named \"" + KeyTags::BoxBreak +
                       "\", keeping layer " + std::to_string(g->Layer()) + " for " + g->Name());
  }
  if (engine::Rigidbody* body = g->GetComponent<engine::Rigidbody>()) {
    body->constraints = engine::RigidbodyConstraints::None;
    body->useGravity = true;
    body->isKinematic = false;
    // Always along world +z, whatever way the runner was heading.
    const float push = engine::Random::Range(kBreakForceMin, kBreakForceMax);
    body->AddForce(glm::vec3(0.f, 0.f, push), engine::ForceMode::Force);
  }

  engine::Ref<engine::GameObject> box = g;
  Extension::StartDelayAction(this, kBreakLifetime, false, [this, box] {
    if (engine::GameObject* broken = box.Get()) engine::Object::Destroy(broken);
    engine::Object::Destroy(GetGameObject());
  });
}

void Ball::Describe(engine::TypeDescriptor<Ball>& d) {
  d.Field("boxCollider", &Ball::boxCollider);
  d.Field("meshRenderer", &Ball::meshRenderer);
  d.Field("rigidbd", &Ball::rigidbd);
  d.Field("_particleSystem", &Ball::_particleSystem);
}

}  // namespace stackrunner
