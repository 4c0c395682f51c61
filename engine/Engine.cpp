/*
 * Each engine makes itself current while it is built, stepped or torn down, so static facades
 * called from hooks reach the engine doing the work. A step advances the clock first, then hands
 * the frame to the world, routines and systems in turn. Fixed-step time left over carries into the
 * next frame.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine()
    : world_(std::make_unique<World>()),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      previous_(gCurrent) {
  gCurrent = this;
  // Objects go before the systems hear of the unload; persistent ones stay.
  scenes_.SetUnloader([this] {
    world_->DestroyNonPersistent();
    for (auto& s : systems_) s->OnSceneUnloaded();
  });
  scenes_.SetLoader(&Resources::LoadScene);
  RegisterEngineComponents(ComponentRegistry::Global());
  RegisterDefaultSystems(*this);
}

Engine::~Engine() {
  // Objects go first (their destroy hooks may still use systems), then systems.
  Engine* saved = gCurrent;
  gCurrent = this;
  world_->DestroyAll();
  routines_.reset();
  systems_.clear();
  world_.reset();
  // Destroying the current engine hands the role to the one that was current when it was built;
  // destroying another changes nothing.
  gCurrent = saved == this ? previous_ : saved;
}

Engine* Engine::Current() {
  return gCurrent;
}

Engine& Engine::Get() {
  assert(gCurrent != nullptr && "no engine exists; construct an engine::Engine first");
  return *gCurrent;
}

void Engine::Step(float dt) {
  Engine* saved = gCurrent;
  gCurrent = this;
  // A clock that went back or broke (negative, NaN) gives an empty frame, never a NaN time.
  dt = dt > 0.f ? std::min(dt, kMaximumDeltaTime) : 0.f;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  scenes_.ApplyPending();                     // 1
  world_->RunStarts();                        // 2
  for (auto& s : systems_) s->SampleInput();  // 3
  fixedAccumulator_ += time_.deltaTime;       // 4
  time_.inFixedStep = true;
  // The tolerance lets a sum that rounding left just under 0.02 still take its step. At scale 1,
  // frames of 1/60 s run no step, then one, carrying about 0.0133 s over.
  while (fixedAccumulator_ + 1e-7 >= kFixedDeltaTime) {
    fixedAccumulator_ -= kFixedDeltaTime;
    for (auto& s : systems_) s->FixedStep(kFixedDeltaTime);
  }
  time_.inFixedStep = false;
  world_->RunUpdates();                         // 5
  routines_->ResumeDue();                       // 6
  for (auto& s : systems_) s->AdvanceTweens();  // 7
  world_->RunLateUpdates();                     // 8
  routines_->ResumeEndOfFrame();
  world_->FlushDestroyed(time_.time);  // 9
  for (auto& s : systems_) s->LateFrame();
  gCurrent = saved;
}

}  // namespace engine
