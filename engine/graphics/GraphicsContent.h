#pragma once
/// Content registration of the graphics module: the "Material" asset kind (materials by their
/// MaterialLibrary name), the names of its enums, and its components (MeshRenderer,
/// TrailRenderer, ParticleSystem, Light) with their fields. Called once at start-up by
/// RegisterEngineComponents.

namespace engine {

class ComponentRegistry;

void RegisterGraphicsContent(ComponentRegistry& registry);

}  // namespace engine
