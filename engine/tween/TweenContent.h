#pragma once
/// Content registration of the tween module: the names of its enums (Ease, LoopType,
/// RotateMode), so that components of the game can declare fields of those types, and the
/// TweenPath component with its fields. Called once at start-up by RegisterEngineComponents.

namespace engine {

class ComponentRegistry;

void RegisterTweenContent(ComponentRegistry& registry);

}  // namespace engine
