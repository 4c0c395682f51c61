#pragma once
/// Engine: the world, time, routines, scenes and systems, stepped one frame at a time.
///
/// Step(dt) runs, in order: (1) a pending scene load, (2) Start of components not yet
/// started, (3) input, (4) fixed physics steps of 0.02 s of scaled time with their trigger
/// events, (5) Update, (6) routines, (7) tweens, (8) LateUpdate and end-of-frame routines,
/// (9) destruction, then systems' LateFrame. Rendering (10) is the app's business after
/// Step returns.
/// One engine is "current" at a time; the static facades (Time, SceneManager, Resources,
/// GameObject::Find...) read it.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine the static facades use: the most recently constructed live one.
  static Engine* Current();
  static Engine& Get();

  /// Runs one frame of `dt` real seconds (clamped to kMaximumDeltaTime).
  void Step(float dt);

  World& GetWorld() { return *world_; }
  TimeState& GetTime() { return time_; }
  RoutineScheduler& Routines() { return *routines_; }
  SceneManager& Scenes() { return scenes_; }

  /// Adds a system; systems run in the order added within each phase.
  template <class S>
  S* AddSystem(std::unique_ptr<S> system) {
    S* raw = system.get();
    systems_.push_back(std::move(system));
    systemCache_.clear();  // a type asked for before may be found now
    return raw;
  }
  /// Tells every system that `component` was deactivated or is being destroyed.
  void NotifyComponentDeactivated(Component& component) {
    for (auto& s : systems_) s->OnComponentDeactivated(component);
  }
  /// The first system that is an S, or nullptr. Found once per type (the input axis asks
  /// for its system every frame), then kept until a system is added.
  template <class S>
  S* GetSystem() const {
    const void* key = &SystemKey<S>::id;
    for (const auto& [k, found] : systemCache_)
      if (k == key) return static_cast<S*>(found);
    S* found = nullptr;
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) {
        found = t;
        break;
      }
    systemCache_.emplace_back(key, found);
    return found;
  }

 private:
  template <class S>
  struct SystemKey {
    // Its address tells the type. Not const: a linker may fold equal constants into one,
    // never two variables.
    static inline char id = 0;
  };

  TimeState time_;
  std::unique_ptr<World> world_;
  std::unique_ptr<RoutineScheduler> routines_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<System>> systems_;
  mutable std::vector<std::pair<const void*, void*>> systemCache_;  // type key, system
  double fixedAccumulator_ = 0.0;
  Engine* previous_ = nullptr;
};

/// Registers the engine's own systems (physics, tweens, input...) on a new engine.
/// Defined in engine/Systems.cpp.
void RegisterDefaultSystems(Engine& engine);

}  // namespace engine
