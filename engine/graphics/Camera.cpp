#include "engine/graphics/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"

namespace engine {

Camera* Camera::Main() {
  Engine* e = Engine::Current();
  if (e == nullptr) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : e->GetWorld().FindObjectsOfType<Camera>()) {
    if (!c->Enabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (first == nullptr) first = c;
  }
  return first;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform* t = GetTransform();
  glm::vec3 eye = t->Position();
  // The camera looks along its +z. Mirroring x keeps world +x on the screen's right for a
  // camera looking down +z, as a player expects from "right turn goes to +x".
  glm::mat4 look = glm::lookAt(eye, eye + t->Forward(), t->Up());
  return glm::scale(glm::mat4(1.f), glm::vec3(-1.f, 1.f, 1.f)) * look;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, float screenWidth,
                                     float screenHeight) const {
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
  glm::vec4 clip = ProjectionMatrix(screenWidth / screenHeight) * view;
  if (clip.w == 0.f) return {0.f, 0.f, 0.f};
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * screenWidth, (ndc.y * 0.5f + 0.5f) * screenHeight, -view.z};
}

}  // namespace engine
