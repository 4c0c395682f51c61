#pragma once
/// GraphicsSystem: keeps the lists the renderer walks (mesh renderers, trails, particle
/// systems, lights — each in the order they were enabled) and, in the frame's late phase,
/// brings trails and particles up to date: every trail records its object's final position
/// of the frame, every particle system advances by the frame's time.
///
/// Components add themselves when enabled and remove themselves when disabled (which also
/// happens before they are destroyed), so the lists only ever hold live, active components
/// and the renderer needs no search of the world per frame.

#include <cstddef>
#include <unordered_map>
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

  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_.Items(); }
  const std::vector<TrailRenderer*>& Trails() const { return trails_.Items(); }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_.Items(); }
  const std::vector<Light*>& Lights() const { return lights_.Items(); }

  void Register(MeshRenderer* renderer);
  void Unregister(MeshRenderer* renderer);
  void Register(TrailRenderer* trail);
  void Unregister(TrailRenderer* trail);
  void Register(ParticleSystem* particles);
  void Unregister(ParticleSystem* particles);
  void Register(Light* light);
  void Unregister(Light* light);

  /// Whether the late phase brings trails and particles up to date (on by default). Only
  /// drawing reads them, so a headless run that draws nothing and reads no particle may turn
  /// it off (the playtest bot): nothing else of the game changes, since each particle system
  /// draws from its own random stream.
  void SetAdvancesEffects(bool advances) { advancesEffects_ = advances; }
  bool AdvancesEffects() const { return advancesEffects_; }

  void LateFrame() override;

 private:
  bool advancesEffects_ = true;
  // A list in enable order that knows its members: adding one already in it and removing
  // one cost a lookup, not a search (a map of n renderers loads and goes away in n steps, not
  // n²). A removal leaves a hole that the next read of the list closes.
  template <class T>
  class EnableList {
   public:
    void Add(T* item) {
      // Holes are closed here too once they outnumber the members: a list nobody reads (a
      // headless game draws nothing) would otherwise grow by every object ever enabled.
      if (items_.size() >= 2 * index_.size() + 16) Close();
      if (index_.try_emplace(item, items_.size()).second) items_.push_back(item);
    }
    void Remove(T* item) {
      const auto it = index_.find(item);
      if (it == index_.end()) return;
      items_[it->second] = nullptr;
      index_.erase(it);
      holes_ = true;
    }
    const std::vector<T*>& Items() const {
      if (holes_) Close();
      return items_;
    }

   private:
    void Close() const {
      size_t kept = 0;
      for (T* item : items_)
        if (item != nullptr) {
          index_[item] = kept;
          items_[kept++] = item;
        }
      items_.resize(kept);
      holes_ = false;
    }
    mutable std::vector<T*> items_;
    mutable std::unordered_map<const T*, size_t> index_;  // position in items_
    mutable bool holes_ = false;
  };

  EnableList<MeshRenderer> meshRenderers_;
  EnableList<TrailRenderer> trails_;
  EnableList<ParticleSystem> particleSystems_;
  EnableList<Light> lights_;
};

}  // namespace engine
