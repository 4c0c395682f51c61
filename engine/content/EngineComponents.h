#pragma once
/// The engine's own component types for content files. Each engine module with components
/// provides a `RegisterXxxComponents(ComponentRegistry&)` next to them and adds one call to
/// RegisterEngineComponents (EngineComponents.cpp). The engine calls it when it is made.

namespace engine {

class ComponentRegistry;

/// Registers every engine component type (Camera, ...) in `registry`; safe to call again.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
