#pragma once
/// Content registration of the interface module: its components (RectTransform, Canvas,
/// CanvasGroup, Image, Text, Button, Slider, InputField) with their fields, and the names of
/// its enums. Called once at start-up by RegisterEngineComponents.
///
/// Colours of images and texts are written as 8-bit channels ([r, g, b, a] with 0..255, or
/// "#rrggbbaa"); sprites and fonts as asset paths.

namespace engine {

class ComponentRegistry;

void RegisterUiContent(ComponentRegistry& registry);

}  // namespace engine
