/*
 * Lists the light with the graphics system while it is enabled, which lets Main pick one without
 * searching the world.
 */
#include "engine/graphics/Light.h"

#include "engine/core/Transform.h"
#include "engine/graphics/GraphicsSystem.h"

namespace engine {

glm::vec3 Light::Direction() const {
  return glm::normalize(GetTransform()->Forward());
}

Light* Light::Main() {
  GraphicsSystem* g = GraphicsSystem::Current();
  if (g == nullptr || g->Lights().empty()) return nullptr;
  // The front is the light enabled longest ago; disabling and re-enabling it moves it behind the
  // others.
  return g->Lights().front();
}

void Light::OnEnable() {
  if (GraphicsSystem* g = GraphicsSystem::Current()) g->Register(this);
}

void Light::OnDisable() {
  if (GraphicsSystem* g = GraphicsSystem::Current()) g->Unregister(this);
}

}  // namespace engine
