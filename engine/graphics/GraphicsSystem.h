#pragma once
/// GraphicsSystem: keeps the lists the renderer walks (mesh renderers, trails, particle
/// systems, lights — each in the order they were enabled) and, in the frame's late phase,
/// brings trails and particles up to date: every trail records its object's final position
/// of the frame, every particle system advances by the frame's time.
///
/// Components add themselves when enabled and remove themselves when disabled (which also
/// happens before they are destroyed), so the lists only ever hold live, active components
/// and the renderer needs no search of the world per frame.

#include <vector>

#include "engine/core/System.h"

namespace engine {

class Light;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

class GraphicsSystem : public System {
 public:
  /// The graphics system of the current engine, or nullptr.
  static GraphicsSystem* Current();

  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_; }
  const std::vector<TrailRenderer*>& Trails() const { return trails_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_; }
  const std::vector<Light*>& Lights() const { return lights_; }

  void Register(MeshRenderer* renderer);
  void Unregister(MeshRenderer* renderer);
  void Register(TrailRenderer* trail);
  void Unregister(TrailRenderer* trail);
  void Register(ParticleSystem* particles);
  void Unregister(ParticleSystem* particles);
  void Register(Light* light);
  void Unregister(Light* light);

  void LateFrame() override;

 private:
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<TrailRenderer*> trails_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Light*> lights_;
};

}  // namespace engine
