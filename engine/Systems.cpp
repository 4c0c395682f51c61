#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Each engine module that has a per-frame phase adds its system here.
void RegisterDefaultSystems(Engine& engine) {
  engine.AddSystem(std::make_unique<GraphicsSystem>());
  engine.AddSystem(std::make_unique<AudioSystem>());
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  engine.AddSystem(std::make_unique<TweenManager>(engine.GetTime()));
  UiSystem* ui = engine.AddSystem(std::make_unique<UiSystem>());
  engine.AddSystem(std::make_unique<InputSystem>(*ui));
}

}  // namespace engine
