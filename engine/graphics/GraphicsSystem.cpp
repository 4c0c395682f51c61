#include "engine/graphics/GraphicsSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void Remove(std::vector<T*>& list, T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);  // keeps the enable order of the others
}

}  // namespace

GraphicsSystem* GraphicsSystem::Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->GetSystem<GraphicsSystem>() : nullptr;
}

void GraphicsSystem::Register(MeshRenderer* renderer) {
  AddOnce(meshRenderers_, renderer);
}
void GraphicsSystem::Unregister(MeshRenderer* renderer) {
  Remove(meshRenderers_, renderer);
}
void GraphicsSystem::Register(TrailRenderer* trail) {
  AddOnce(trails_, trail);
}
void GraphicsSystem::Unregister(TrailRenderer* trail) {
  Remove(trails_, trail);
}
void GraphicsSystem::Register(ParticleSystem* particles) {
  AddOnce(particleSystems_, particles);
}
void GraphicsSystem::Unregister(ParticleSystem* particles) {
  Remove(particleSystems_, particles);
}
void GraphicsSystem::Register(Light* light) {
  AddOnce(lights_, light);
}
void GraphicsSystem::Unregister(Light* light) {
  Remove(lights_, light);
}

void GraphicsSystem::LateFrame() {
  const double now = Time::TimeSinceStartPrecise();
  for (TrailRenderer* trail : trails_) trail->Record(now);
  const float scaled = Time::DeltaTime();
  const float unscaled = Time::UnscaledDeltaTime();
  for (ParticleSystem* particles : particleSystems_)
    particles->Simulate(particles->useUnscaledTime ? unscaled : scaled);
}

}  // namespace engine
