/*
 * Maps clip names to shared clips and reads ".wav" names from disk when the map has no entry for
 * them. Get and Load both try Find first, so a registered clip wins over a file of the same name.
 * Load then checks the name, turns it into a path with FileOf and stores what LoadWav returns
 * under the name as given. Get adds the error lines for names that Load rejects silently.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <cassert>
#include <cctype>
#include <filesystem>

#include "engine/audio/Wav.h"
#include "engine/content/ContentRoot.h"
#include "engine/platform/Log.h"

#ifndef STACKRUNNER_CONTENT_DIR
#define STACKRUNNER_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

bool EndsWithWav(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // The cast matters: tolower is undefined for a negative char, which bytes above 127 can be.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".wav";
}

}  // namespace

AudioClipLibrary::AudioClipLibrary() : root_(STACKRUNNER_CONTENT_DIR) {}

AudioClipLibrary& AudioClipLibrary::Shared() {
  static AudioClipLibrary library;
  return library;
}

void AudioClipLibrary::Add(std::shared_ptr<AudioClip> clip, const std::string& name) {
  assert(clip != nullptr && "AudioClipLibrary::Add needs a clip");
  // The key is copied out before the move below empties clip.
  const std::string key = name.empty() ? clip->Name() : name;
  assert(!key.empty() && "a library clip needs a name to be found by");
  clips_[key] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClipLibrary::Find(const std::string& name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::string AudioClipLibrary::FileOf(const std::string& name) const {
  const std::filesystem::path path(name);
  return path.is_absolute() ? name : (std::filesystem::path(root_) / path).string();
}

std::shared_ptr<AudioClip> AudioClipLibrary::Load(const std::string& name) {
  if (auto found = Find(name)) return found;
  if (!EndsWithWav(name) || !ContentRoot::Inside(name)) return nullptr;
  const std::string file = FileOf(name);
  std::error_code error;
  // The error_code overload reports failure as false instead of throwing.
  if (!std::filesystem::is_regular_file(file, error)) return nullptr;
  // A bad file logs its own error; nothing is remembered, so a fixed file loads next time.
  auto clip = LoadWav(file, name);
  if (clip) clips_[name] = clip;
  return clip;
}

std::shared_ptr<AudioClip> AudioClipLibrary::Get(const std::string& name) {
  if (auto found = Find(name)) return found;
  // Before "::" only types and namespaces are looked up, so this is not the member function
  // ContentRoot().
  if (EndsWithWav(name) && !ContentRoot::Inside(name)) {
    Log::Error("Audio: [" + name + "] leaves the content folder, using no clip");
    return nullptr;
  }
  if (EndsWithWav(name)) {
    std::error_code error;
    // If decoding fails here, LoadWav has already logged the reason, so nothing more is logged.
    if (std::filesystem::is_regular_file(FileOf(name), error)) return Load(name);
    Log::Error("Audio: [" + FileOf(name) + "] cannot be read, using no clip");
    return nullptr;
  }
  Log::Error("Audio: [" + name + "] not found, using no clip");
  return nullptr;
}

std::vector<std::string> AudioClipLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (const auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

}  // namespace engine
