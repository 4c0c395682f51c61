/*
 * Connects audio to the content system: the field list says which AudioSource members content can
 * set, and the registration supplies the mapping from name to clip and back.
 */
#include "engine/audio/AudioContent.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetLibrary.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

void AudioSource::Describe(TypeDescriptor<AudioSource>& d) {
  d.Field("clip", &AudioSource::clip);
  d.Field("volume", &AudioSource::volume).Range(0.0, 1.0);
  // The mixer clamps pitch to the same 0..3, so values set from code are limited too.
  d.Field("pitch", &AudioSource::pitch).Range(0.0, 3.0);
  d.Field("loop", &AudioSource::loop);
  d.Field("playOnAwake", &AudioSource::playOnAwake);
  d.Field("mute", &AudioSource::mute);
}

void RegisterAudioContent(ComponentRegistry& registry) {
  AssetLibrary::Global().RegisterKind<AudioClip>(
      "AudioClip", [](const std::string& name) { return AudioClipLibrary::Shared().Load(name); },
      [](const AudioClip& clip) { return clip.Name(); });
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace engine
