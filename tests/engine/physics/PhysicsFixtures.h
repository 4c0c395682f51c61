#pragma once
// Small scene builders for the physics tests: boxes, bodies, a runner carrying a stack, and a
// component that writes trigger events into a journal.

#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

inline constexpr float kStep = 0.02f;  // one frame = exactly one fixed step

// A box collider on a new object at world `position`.
inline engine::BoxCollider* Box(const std::string& name, const glm::vec3& position,
                                const glm::vec3& size = glm::vec3(1.f), bool trigger = false,
                                engine::Transform* parent = nullptr) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->GetTransform()->SetPosition(position);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

inline engine::Rigidbody* Body(
    engine::Component* on, bool kinematic,
    engine::RigidbodyConstraints constraints = engine::RigidbodyConstraints::None) {
  auto* rb = on->GetGameObject()->AddComponent<engine::Rigidbody>();
  rb->isKinematic = kinematic;
  rb->constraints = constraints;
  return rb;
}

// Writes "label.Enter(other)" and the like into a journal that outlives the engine.
class TriggerJournal : public engine::Component {
 public:
  TriggerJournal(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  void OnTriggerEnter(engine::Collider& other) override { Note("Enter", other); }
  void OnTriggerStay(engine::Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("Exit", other); }

 private:
  void Note(const char* hook, engine::Collider& other) {
    journal_.push_back(label_ + "." + hook + "(" + other.GetGameObject()->Name() + ")");
  }
  std::vector<std::string>& journal_;
  std::string label_;
};

// The runner: a kinematic body at `position` carrying `count` unit cubes at local heights
// 0, 1, 2...; the bottom cube rests on ground whose top is at y = position.y - 0.5.
struct Runner {
  engine::GameObject* root = nullptr;
  std::vector<engine::GameObject*> cubes;
};

enum class CubeBody { FreezeRotation, FreezeRotationAndSideways, Kinematic };

inline Runner MakeRunner(int count, CubeBody cubeBody,
                         const glm::vec3& position = {0.f, 0.5f, 0.f}) {
  Runner r;
  r.root = engine::GameObject::Create("runner");
  r.root->GetTransform()->SetPosition(position);
  Body(r.root->GetTransform(), /*kinematic=*/true);
  for (int i = 0; i < count; ++i) {
    engine::BoxCollider* cube = Box("cube" + std::to_string(i), glm::vec3(0.f), glm::vec3(1.f),
                                    false, r.root->GetTransform());
    cube->GetTransform()->SetLocalPosition({0.f, static_cast<float>(i), 0.f});
    using engine::RigidbodyConstraints;
    switch (cubeBody) {
      case CubeBody::FreezeRotation:
        Body(cube, false, RigidbodyConstraints::FreezeRotation);
        break;
      case CubeBody::FreezeRotationAndSideways:
        Body(cube, false,
             RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                 RigidbodyConstraints::FreezePositionZ);
        break;
      case CubeBody::Kinematic:
        Body(cube, true);
        break;
    }
    r.cubes.push_back(cube->GetGameObject());
  }
  return r;
}

// Moves its object along its forward axis at `speed` units/s; from `turnAt` seconds on it
// turns right by 90 degrees over `turnTime` seconds (as the runner does at a corner).
class Drive : public engine::Component {
 public:
  Drive(float speed, float turnAt = 1e9f, float turnTime = 0.5f)
      : speed_(speed), turnAt_(turnAt), turnTime_(turnTime) {}
  void Update() override {
    const float dt = engine::Time::DeltaTime();
    engine::Transform* t = GetTransform();
    t->Translate(t->Forward() * (speed_ * dt));
    const float now = engine::Time::TimeSinceStart();
    if (now > turnAt_ && turned_ < 90.f) {
      const float step = std::min(90.f - turned_, 90.f * dt / turnTime_);
      t->RotateAround(t->Position(), {0.f, 1.f, 0.f}, step);
      turned_ += step;
    }
  }

 private:
  float speed_;
  float turnAt_;
  float turnTime_;
  float turned_ = 0.f;
};

// Static ground pieces (1 thick, top at y = 0) of `length` along z, from z = 0.
inline void GroundAlongZ(float fromZ, float toZ, float x = 0.f, float pieceLength = 10.f) {
  for (float z = fromZ; z < toZ; z += pieceLength)
    Box("ground", {x, -0.5f, z + pieceLength * 0.5f}, {10.f, 1.f, pieceLength});
}

}  // namespace physics_test
