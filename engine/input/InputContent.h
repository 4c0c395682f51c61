#pragma once
/// Content registration of the input module: the FloatingJoystick component with its fields.
/// Called once at start-up by RegisterEngineComponents.

namespace engine {

class ComponentRegistry;

void RegisterInputContent(ComponentRegistry& registry);

}  // namespace engine
