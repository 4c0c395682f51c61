#pragma once
/// Content registration of the physics module: the names of the body constraint flags and the
/// components BoxCollider, SphereCollider and Rigidbody with their fields. Called once at
/// start-up by RegisterEngineComponents.
///
/// In content files a body's constraints are a list of flag names, e.g.
///   "constraints": ["FreezeRotation", "FreezePositionX", "FreezePositionZ"]

namespace engine {

class ComponentRegistry;

void RegisterPhysicsContent(ComponentRegistry& registry);

}  // namespace engine
