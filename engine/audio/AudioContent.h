#pragma once
/// Content registration of the audio module: the "AudioClip" asset kind (clips by their
/// AudioClipLibrary name, ".wav" names loaded from the content folder) and the AudioSource
/// component with its fields. Called once at start-up by RegisterEngineComponents.

namespace engine {

class ComponentRegistry;

void RegisterAudioContent(ComponentRegistry& registry);

}  // namespace engine
