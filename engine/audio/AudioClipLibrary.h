#pragma once
/// AudioClipLibrary: the game's clips by name. The game registers the clips it synthesises
/// ("Sounds/Coin"...) and content refers to clips by those names; a name that ends in ".wav"
/// and is not registered is loaded from the content folder on first use and kept.
///
/// A name that is neither registered nor a loadable file logs
/// "Audio: [name] not found, using no clip" and gives nullptr: the sound is simply silent.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLibrary {
 public:
  /// A library with no clips, loading files relative to the content folder.
  AudioClipLibrary();

  /// The process-wide library that content uses.
  static AudioClipLibrary& Shared();

  /// Adds `clip` under `name` (its own name when empty), replacing one of that name.
  void Add(std::shared_ptr<AudioClip> clip, const std::string& name = {});
  /// The clip under `name`, or nullptr; never loads, never logs.
  std::shared_ptr<AudioClip> Find(const std::string& name) const;
  /// The clip under `name`, loading a ".wav" name from the content folder once; nullptr and
  /// a logged error when there is none.
  std::shared_ptr<AudioClip> Get(const std::string& name);
  /// Like Get, but quiet when there is no such clip or file (content reports that itself);
  /// a file that exists but is not a usable WAV still logs why.
  std::shared_ptr<AudioClip> Load(const std::string& name);
  std::vector<std::string> Names() const;

  /// Folder that ".wav" names are relative to (absolute names are used as they are).
  void SetContentRoot(std::string root) { root_ = std::move(root); }
  const std::string& ContentRoot() const { return root_; }

  /// Forgets every clip.
  void Clear() { clips_.clear(); }

 private:
  std::string FileOf(const std::string& name) const;

  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::string root_;
};

}  // namespace engine
