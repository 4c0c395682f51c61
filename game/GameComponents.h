#pragma once
/// The game's component types for content files (scenes and templates). The app calls
/// RegisterGameComponents once at start-up, after the engine's own types; each game module
/// adds its types in GameComponents.cpp, one block per folder.

namespace engine {
class ComponentRegistry;
}

namespace stackrunner {

/// Registers every game component type in `registry`, and adds the content's shared materials
/// (materials.json under the content root, when there is one) to the material library, which
/// the game's templates name; safe to call again.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace stackrunner
