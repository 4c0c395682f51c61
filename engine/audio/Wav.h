#pragma once
/// Reading WAV files into audio clips: RIFF/WAVE with 16-bit integer PCM or 32-bit float
/// samples, mono or stereo, at any sample rate (the plain and the "extensible" header).
/// A file that cannot be read or is not such a WAV logs an error naming the file and what is
/// wrong ("Audio: [file] what, using no clip") and yields no clip: the sound stays silent.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Loads the WAV file at `path`; the clip is named `name` (the path when empty).
std::shared_ptr<AudioClip> LoadWav(const std::string& path, const std::string& name = {});
/// Decodes WAV bytes; `source` names them in error lines and becomes the clip's name.
std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> bytes, const std::string& source);

}  // namespace engine
