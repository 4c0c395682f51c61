/*
 * Keeps the enable-ordered component lists and advances the visual effects once per frame.
 * Register and Unregister only edit a list, leaving a hole on removal, and LateFrame then walks
 * the trails first and the particle systems second.
 */
#include "engine/graphics/GraphicsSystem.h"

#include "engine/Engine.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/time/Time.h"

namespace engine {

GraphicsSystem* GraphicsSystem::Current() {
  Engine* engine = Engine::Current();
  // With no engine running the result is null, so callers must check it.
  return engine != nullptr ? engine->GetSystem<GraphicsSystem>() : nullptr;
}

void GraphicsSystem::Register(MeshRenderer* renderer) {
  meshRenderers_.Add(renderer);
}
void GraphicsSystem::Unregister(MeshRenderer* renderer) {
  meshRenderers_.Remove(renderer);
}
void GraphicsSystem::Register(TrailRenderer* trail) {
  trails_.Add(trail);
}
void GraphicsSystem::Unregister(TrailRenderer* trail) {
  trails_.Remove(trail);
}
void GraphicsSystem::Register(ParticleSystem* particles) {
  particleSystems_.Add(particles);
}
void GraphicsSystem::Unregister(ParticleSystem* particles) {
  particleSystems_.Remove(particles);
}
void GraphicsSystem::Register(Light* light) {
  lights_.Add(light);
}
void GraphicsSystem::Unregister(Light* light) {
  lights_.Remove(light);
}

void GraphicsSystem::LateFrame() {
  if (!advancesEffects_) return;
  // One clock reading serves the whole pass, so all trails record the same moment.
  const double now = Time::TimeSinceStartPrecise();
  // Index loops over the closed lists, skipping a hole should a step remove one.
  const std::vector<TrailRenderer*>& trails = trails_.Items();
  for (size_t i = 0; i < trails.size(); ++i)
    if (TrailRenderer* trail = trails[i]) trail->Record(now);
  const float scaled = Time::DeltaTime();
  const float unscaled = Time::UnscaledDeltaTime();
  const std::vector<ParticleSystem*>& systems = particleSystems_.Items();
  // The size is read again on each pass and items are reached by index, because a Register during
  // a step may reallocate the vector and invalidate iterators.
  for (size_t i = 0; i < systems.size(); ++i)
    if (ParticleSystem* particles = systems[i])
      particles->Simulate(particles->useUnscaledTime ? unscaled : scaled);
}

}  // namespace engine
