/*
 * Gives each object an increasing id and a shared life token, and passes destruction and
 * persistence requests on to the world.
 */
#include "engine/core/Object.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
uint64_t gNextInstanceId = 1;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : name_(std::move(name)),
      instanceId_(gNextInstanceId++),
      token_(std::make_shared<LifeToken>(LifeToken{this, 0, 0})) {}

Object::~Object() {
  // Refs share ownership of the token, so it outlives the object and their Get() then answers
  // nullptr.
  token_->object = nullptr;
}

void Object::Destroy(Object* object, float delay) {
  if (object == nullptr) return;
  if (Engine* e = Engine::Current()) e->GetWorld().Destroy(object, delay);
}

void Object::DontDestroyOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  // A component stands for its object; an unattached one is ignored.
  if (go == nullptr)
    if (auto* c = dynamic_cast<Component*>(object)) go = c->GetGameObject();
  if (go != nullptr) go->GetWorld().MarkPersistent(go);
}

}  // namespace engine
