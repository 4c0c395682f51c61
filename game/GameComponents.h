#pragma once
/// The game's component types for content files (scenes and templates). The app calls
/// RegisterGameComponents once at start-up, after the engine's own types; each game module
/// adds its types in GameComponents.cpp, one block per folder.

namespace engine {
class ComponentRegistry;
}

namespace stackrunner {

/// Registers every game component type in `registry`; safe to call again.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace stackrunner
