#include "engine/Engine.h"

namespace engine {

// Each engine module that has a per-frame phase adds its system here.
void RegisterDefaultSystems(Engine& /*engine*/) {}

}  // namespace engine
